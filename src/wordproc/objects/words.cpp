#include "words.h"

#include "member_map.h"
#include "object_errors.h"
#include "range.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

Variant itemOf(Words& words, const Arguments& args) {
    return Variant(words.item(args.at(0).toInteger()));
}

const MemberMap<Words>& members() {
    static const auto map = [] {
        MemberMap<Words> m;
        m.readable({}, itemOf).readable("Item", itemOf);
        m.readable("Count",
                   [](Words& w, const Arguments&) { return Variant(std::int32_t(w.count())); });
        return m;
    }();
    return map;
}

} // namespace

Variant Words::getOrItem(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> range,
                         const Arguments& args) {
    Words words({std::move(document), std::move(range)});
    if (!args.positional.empty())
        return itemOf(words, args);
    words.scope_.model();
    return Variant(Object(std::make_shared<Words>(std::move(words.scope_))));
}

Variant Words::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

int Words::count() const {
    return scope_.model().wordCountIn(scope_.span());
}

Object Words::item(int index) const {
    const auto span = index >= 1 ? scope_.model().wordIn(scope_.span(), index - 1) : std::nullopt;
    if (!span)
        throw noSuchMember();
    return Object(Range::create(scope_.document, *span));
}

} // namespace wordproc::objects
