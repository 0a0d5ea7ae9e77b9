#include "frames.h"

#include "document.h"
#include "frame.h"
#include "member_map.h"
#include "object_errors.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

Variant itemOf(Frames& frames, const Arguments& args) {
    return Variant(frames.item(args.at(0).toInteger()));
}

const MemberMap<Frames>& members() {
    static const auto map = [] {
        MemberMap<Frames> m;
        m.readable({}, itemOf).readable("Item", itemOf);
        m.readable("Count",
                   [](Frames& f, const Arguments&) { return Variant(std::int32_t(f.count())); });
        return m;
    }();
    return map;
}

} // namespace

Variant Frames::getOrItem(std::shared_ptr<Document> document, const Arguments& args) {
    document->model();
    Frames frames(std::move(document));
    if (!args.positional.empty())
        return itemOf(frames, args);
    return Variant(Object(std::make_shared<Frames>(std::move(frames.document_))));
}

Variant Frames::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

int Frames::count() const {
    return document_->model().frameCount();
}

Object Frames::item(int index) const {
    auto& model = document_->model();
    if (index < 1 || index > model.frameCount())
        throw noSuchMember();
    return Object(std::make_shared<Frame>(document_, model.track(model.frameSpan(index - 1))));
}

} // namespace wordproc::objects
