/*
 * Forwards each call on an object reference to its Dispatch target as a property get, a property
 * put or a method call. checked() runs first and raises 91 for Nothing, and the overloads without
 * arguments pass an empty list.
 */
#include "object.h"

#include "dispatch.h"
#include "error.h"

namespace automation {

Dispatch& Object::checked() const {
    if (!target_)
        throw objectNotSet();
    return *target_;
}

Variant Object::get(const QString& member) const { return get(member, {}); }

Variant Object::get(const QString& member, std::vector<Variant> args) const {
    return checked().invoke(member, CallKind::PropertyGet, Arguments{std::move(args), {}});
}

void Object::put(const QString& member, const Variant& value) const {
    put(member, {}, value);
}

void Object::put(const QString& member, std::vector<Variant> args, const Variant& value) const {
    // The assigned value goes after the index arguments as the last positional argument, which is
    // where a writer reads it: put(m, {2}, v) sends {2, v}.
    args.push_back(value);
    checked().invoke(member, CallKind::PropertyPut, Arguments{std::move(args), {}});
}

Variant Object::call(const QString& member) const { return call(member, {}); }

Variant Object::call(const QString& member, std::vector<Variant> args) const {
    return checked().invoke(member, CallKind::Method, Arguments{std::move(args), {}});
}

Variant Object::callNamed(const QString& member,
                          std::vector<std::pair<QString, Variant>> named) const {
    return checked().invoke(member, CallKind::Method, Arguments{{}, std::move(named)});
}

Variant Object::defaultValue() const {
    // An empty member name selects the default member.
    return get(QString());
}

} // namespace automation
