/*
 * Dispatches automation calls on a paragraph through a member map built once on first use. Range
 * is its only member and is only readable, so any property put raises 438.
 */
#include "paragraph.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

const automation::MemberMap<Paragraph>& members() {
    static const auto map = [] {
        automation::MemberMap<Paragraph> m;
        m.readable("Range", [](Paragraph& p, const Arguments&) { return Variant(p.range()); });
        return m;
    }();
    return map;
}

} // namespace

Variant Paragraph::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

} // namespace wordproc::objects
