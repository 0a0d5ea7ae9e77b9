#include "paragraphs.h"

#include "member_map.h"
#include "object_errors.h"
#include "paragraph.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

Variant itemOf(Paragraphs& paragraphs, const Arguments& args) {
    return Variant(paragraphs.item(args.at(0).toInteger()));
}

const MemberMap<Paragraphs>& members() {
    static const auto map = [] {
        MemberMap<Paragraphs> m;
        m.readable({}, itemOf).readable("Item", itemOf);
        m.readable("Count", [](Paragraphs& p, const Arguments&) {
            return Variant(std::int32_t(p.count()));
        });
        return m;
    }();
    return map;
}

} // namespace

Variant Paragraphs::getOrItem(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> range,
                              const Arguments& args) {
    Paragraphs paragraphs({std::move(document), std::move(range)});
    if (!args.positional.empty())
        return itemOf(paragraphs, args);
    paragraphs.scope_.model();
    return Variant(Object(std::make_shared<Paragraphs>(std::move(paragraphs.scope_))));
}

Variant Paragraphs::invoke(const QString& member, automation::CallKind kind,
                           const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

int Paragraphs::count() const {
    return scope_.model().paragraphCountIn(scope_.span());
}

Object Paragraphs::item(int index) const {
    const auto span =
        index >= 1 ? scope_.model().paragraphIn(scope_.span(), index - 1) : std::nullopt;
    if (!span)
        throw noSuchMember();
    return Object(std::make_shared<Paragraph>(scope_.document, scope_.model().track(*span)));
}

} // namespace wordproc::objects
