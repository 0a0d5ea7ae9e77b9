#pragma once

// Reading the arguments of a call the way automation passes them.

#include "automation/dispatch.h"

#include <QStringList>

namespace wordproc::objects {

// The argument passed at the position or by the name; nullptr when neither was passed.
const automation::Variant* argument(const automation::Arguments& args, std::size_t position,
                                    const QString& name);
// The value a property put assigns; raises 449 when there is none.
const automation::Variant& assignedValue(const automation::Arguments& args);
// Raises 448 for a named argument that is not among the allowed names (any case).
void checkNamedArguments(const automation::Arguments& args, const QStringList& allowed);

} // namespace wordproc::objects
