/*
 * Gives every collection one shared member table that dispatches to the concrete collection's
 * virtual count and item. The default member and Item both index by 1-based number, and Count
 * reports the size as a 32-bit integer.
 */
#include "collection.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

Variant itemOf(Collection& collection, const Arguments& args) {
    return Variant(collection.item(args.at(0).toInteger()));
}

const automation::MemberMap<Collection>& members() {
    static const auto map = [] {
        automation::MemberMap<Collection> m;
        // The empty name is the default member, so collection(2) and collection.Item(2) take the
        // same path.
        m.readable({}, itemOf).readable("Item", itemOf);
        m.readable("Count", [](Collection& c, const Arguments&) {
            return Variant(std::int32_t(c.count()));
        });
        return m;
    }();
    return map;
}

} // namespace

Variant Collection::invoke(const QString& member, automation::CallKind kind,
                           const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

} // namespace wordproc::objects
