#include "dispatch.h"

#include "error.h"

namespace automation {

const Variant& Arguments::at(std::size_t index) const {
    if (index >= positional.size())
        throw argumentNotOptional();
    return positional[index];
}

const Variant* Arguments::optional(std::size_t index) const {
    return index < positional.size() ? &positional[index] : nullptr;
}

const Variant* Arguments::find(const QString& name) const {
    for (const auto& [argumentName, value] : named)
        if (argumentName.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

MemberTable& MemberTable::readable(const QString& name, Reader reader) {
    readers_[name.toLower()] = std::move(reader);
    return *this;
}

MemberTable& MemberTable::writable(const QString& name, Writer writer) {
    writers_[name.toLower()] = std::move(writer);
    return *this;
}

Variant MemberTable::invoke(const QString& member, CallKind kind, const Arguments& args) const {
    const QString key = member.toLower();
    if (kind == CallKind::PropertyPut) {
        if (auto it = writers_.find(key); it != writers_.end()) {
            it->second(args);
            return {};
        }
        throw memberNotSupported();
    }
    if (auto it = readers_.find(key); it != readers_.end())
        return it->second(args);
    throw memberNotSupported();
}

} // namespace automation
