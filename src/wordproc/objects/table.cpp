/*
 * Dispatches a table's members, Rows and Range, both of which can only be read. Rows hands out a
 * new Rows object that shares this table's live span, so both follow the same edits. Range gives a
 * fresh range over the text.
 */
#include "table.h"

#include "rows.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

const automation::MemberMap<Table>& members() {
    static const auto map = [] {
        automation::MemberMap<Table> m;
        m.readable("Rows", [](Table& t, const Arguments&) {
            return Variant(Object(std::make_shared<Rows>(t.document(), t.span())));
        });
        m.readable("Range", [](Table& t, const Arguments&) { return Variant(t.range()); });
        return m;
    }();
    return map;
}

} // namespace

Variant Table::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

} // namespace wordproc::objects
