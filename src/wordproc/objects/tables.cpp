#include "tables.h"

#include "member_map.h"
#include "object_errors.h"
#include "table.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

Variant itemOf(Tables& tables, const Arguments& args) {
    return Variant(tables.item(args.at(0).toInteger()));
}

const MemberMap<Tables>& members() {
    static const auto map = [] {
        MemberMap<Tables> m;
        m.readable({}, itemOf).readable("Item", itemOf);
        m.readable("Count", [](Tables& t, const Arguments&) {
            return Variant(std::int32_t(t.spans().size()));
        });
        return m;
    }();
    return map;
}

bool paragraphInTable(const wordproc::Document& model, int index) {
    return model.isInTable(model.paragraph(index).start);
}

} // namespace

Variant Tables::getOrItem(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> range,
                          const Arguments& args) {
    Tables tables({std::move(document), std::move(range)});
    if (!args.positional.empty())
        return itemOf(tables, args);
    tables.scope_.model();
    return Variant(Object(std::make_shared<Tables>(std::move(tables.scope_))));
}

Variant Tables::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

std::vector<Span> Tables::spans() const {
    const auto& model = scope_.model();
    const Span span = scope_.span();
    const int count = model.paragraphCount();
    const int first = model.paragraphIndexAt(span.start);
    const int last =
        std::min(span.end > span.start ? model.paragraphIndexAt(span.end - 1) : first, count - 1);
    std::vector<Span> tables;
    for (int i = first; i <= last; ++i) {
        if (!paragraphInTable(model, i))
            continue;
        int begin = i;
        while (begin > 0 && paragraphInTable(model, begin - 1))
            --begin;
        while (i + 1 < count && paragraphInTable(model, i + 1))
            ++i;
        tables.push_back({model.paragraph(begin).start, model.paragraph(i).end});
    }
    return tables;
}

Object Tables::item(int index) const {
    const auto tables = spans();
    if (index < 1 || index > int(tables.size()))
        throw noSuchMember();
    return Object(
        std::make_shared<Table>(scope_.document, scope_.model().track(tables[index - 1])));
}

} // namespace wordproc::objects
