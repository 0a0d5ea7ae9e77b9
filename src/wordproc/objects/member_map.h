#pragma once

#include "automation/dispatch.h"
#include "automation/error.h"

#include <QString>
#include <functional>
#include <map>

namespace wordproc::objects {

// The members of one class by name, matched without regard to case, like
// automation::MemberTable but built once per class: ranges are created for every paragraph
// and word the engine visits, so a table per object would cost more than the calls.
template <class T> class MemberMap {
public:
    using Reader = std::function<automation::Variant(T&, const automation::Arguments&)>;
    // The assigned value is the last positional argument.
    using Writer = std::function<void(T&, const automation::Arguments&)>;

    MemberMap& readable(const QString& name, Reader reader) {
        readers_[name.toLower()] = std::move(reader);
        return *this;
    }
    MemberMap& writable(const QString& name, Writer writer) {
        writers_[name.toLower()] = std::move(writer);
        return *this;
    }

    // Raises 438 for an unknown member or a kind of call the member does not take.
    automation::Variant invoke(T& self, const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) const {
        const QString key = member.toLower();
        if (kind == automation::CallKind::PropertyPut) {
            const auto it = writers_.find(key);
            if (it == writers_.end())
                throw automation::memberNotSupported();
            it->second(self, args);
            return {};
        }
        const auto it = readers_.find(key);
        if (it == readers_.end())
            throw automation::memberNotSupported();
        return it->second(self, args);
    }

private:
    std::map<QString, Reader> readers_;
    std::map<QString, Writer> writers_;
};

} // namespace wordproc::objects
