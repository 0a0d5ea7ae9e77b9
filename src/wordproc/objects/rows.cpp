/*
 * Gives a table's rows a single member, WrapAroundText, that can only be written, so reading it or
 * using any other member raises 438. Assigning False makes the table inline; True raises 4608
 * before the model is touched.
 */
#include "rows.h"

#include "arguments.h"
#include "document.h"
#include "object_errors.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

const automation::MemberMap<Rows>& members() {
    static const auto map = [] {
        automation::MemberMap<Rows> m;
        m.writable("WrapAroundText", [](Rows& r, const Arguments& args) {
            r.setWrapAroundText(assignedValue(args).toBool());
        });
        return m;
    }();
    return map;
}

} // namespace

Variant Rows::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

void Rows::setWrapAroundText(bool wrap) {
    if (wrap)
        throw valueOutOfRange(QStringLiteral("text cannot be made to wrap around a table"));
    // The table is named by the tracked span's current start, so edits before it do not change
    // which table is made inline.
    document()->model().makeTableInline(span()->start());
}

} // namespace wordproc::objects
