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

#include "error.h"

#include <QStringView>
#include <functional>
#include <map>

namespace automation {

// Orders member names without regard to case and without building lowered copies: names are
// looked up on every call.
struct MemberNameLess {
    bool operator()(QStringView a, QStringView b) const {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

// The members of a dispatch class by name, matched without regard to case, built once per
// class and shared by its objects. A readable member answers both property gets and method
// calls, as late binding does.
template <class T> class MemberMap {
public:
    using Reader = std::function<Variant(T&, const Arguments&)>;
    // The assigned value is the last positional argument.
    using Writer = std::function<void(T&, const Arguments&)>;

    MemberMap& readable(const QString& name, Reader reader) {
        readers_[name] = std::move(reader);
        return *this;
    }
    MemberMap& writable(const QString& name, Writer writer) {
        writers_[name] = std::move(writer);
        return *this;
    }

    // Raises 438 for an unknown member or a kind of call the member does not take.
    Variant invoke(T& self, const QString& member, CallKind kind, const Arguments& args) const {
        if (kind == CallKind::PropertyPut) {
            const auto it = writers_.find(member);
            if (it == writers_.end())
                throw memberNotSupported();
            it->second(self, args);
            return {};
        }
        const auto it = readers_.find(member);
        if (it == readers_.end())
            throw memberNotSupported();
        return it->second(self, args);
    }

private:
    std::map<QString, Reader, MemberNameLess> readers_;
    std::map<QString, Writer, MemberNameLess> writers_;
};

} // namespace automation
