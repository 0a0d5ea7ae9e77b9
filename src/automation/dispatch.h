#pragma once

#include "variant.h"

#include <QString>
#include <utility>
#include <vector>

namespace automation {

enum class CallKind { PropertyGet, PropertyPut, Method };

// The arguments of one call: positional ones in order, then the named ones. A property put
// carries the assigned value as its last positional argument.
struct Arguments {
    std::vector<Variant> positional;
    std::vector<std::pair<QString, Variant>> named;

    // The index-th positional argument; raises 449 "Argument not optional" when missing.
    const Variant& at(std::size_t index) const;
    // The index-th positional argument, or nullptr when not passed.
    const Variant* optional(std::size_t index) const;
    // A named argument matched without regard to case; nullptr when not passed.
    const Variant* find(const QString& name) const;
};

// Something that answers calls by member name. An empty member name is the default member.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    // Raises 438 for a member it does not have.
    virtual Variant invoke(const QString& member, CallKind kind, const Arguments& args) = 0;
};

} // namespace automation

#include <functional>
#include <map>

namespace automation {

// Members of a dispatch object by name, matched without regard to case. A readable member
// answers both property gets and method calls, as late binding does.
class MemberTable {
public:
    using Reader = std::function<Variant(const Arguments&)>;
    // Receives the call's arguments; the assigned value is the last positional one.
    using Writer = std::function<void(const Arguments&)>;

    MemberTable& readable(const QString& name, Reader reader);
    MemberTable& writable(const QString& name, Writer writer);

    // Raises 438 for an unknown member or a kind of call the member does not take.
    Variant invoke(const QString& member, CallKind kind, const Arguments& args) const;

private:
    std::map<QString, Reader> readers_;
    std::map<QString, Writer> writers_;
};

} // namespace automation
