/*
 * Looks up a call's arguments: positional ones by index, required (449 when absent) or optional
 * (nullptr), and named ones by name regardless of case.
 */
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
    // A linear scan, so with a name passed twice the first value wins.
    for (const auto& [argumentName, value] : named)
        if (argumentName.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

} // namespace automation
