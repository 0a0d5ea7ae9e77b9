/*
 * Helpers for reading automation call arguments: one finds a parameter by position and then by
 * name, one returns the value a property put assigns, and one rejects named arguments outside an
 * allowed list.
 */
#include "arguments.h"

#include "object_errors.h"

namespace wordproc::objects {

const automation::Variant* argument(const automation::Arguments& args, std::size_t position,
                                    const QString& name) {
    // Position wins: when a value is passed positionally, a named argument of the same name is
    // never looked at.
    if (const auto* value = args.optional(position))
        return value;
    return args.find(name);
}

const automation::Variant& assignedValue(const automation::Arguments& args) {
    if (args.positional.empty())
        throw automation::argumentNotOptional();
    return args.positional.back();
}

void checkNamedArguments(const automation::Arguments& args, const QStringList& allowed) {
    for (const auto& [name, value] : args.named)
        if (!allowed.contains(name, Qt::CaseInsensitive))
            throw namedArgumentNotFound(name);
}

} // namespace wordproc::objects
