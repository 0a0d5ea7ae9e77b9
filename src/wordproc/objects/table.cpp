#include "table.h"

#include "member_map.h"
#include "range.h"
#include "rows.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

const MemberMap<Table>& members() {
    static const auto map = [] {
        MemberMap<Table> m;
        m.readable("Rows", [](Table& t, const Arguments&) {
            return Variant(Object(std::make_shared<Rows>(t.document(), t.span())));
        });
        m.readable("Range", [](Table& t, const Arguments&) {
            return Variant(Object(Range::create(t.document(), t.span()->span())));
        });
        return m;
    }();
    return map;
}

} // namespace

Table::Table(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span)
    : document_(std::move(document)), span_(std::move(span)) {}

Variant Table::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

} // namespace wordproc::objects
