/*
 * Turns a caught failure into the text of its report and counts each report. automation::Error
 * gives its own description, bad_alloc gives "Out of memory", and any other exception gives its
 * what() text decoded as local 8-bit.
 */
#include "error_trap.h"

#include "automation/error.h"

#include <new>

namespace app {

QString describe(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const automation::Error*>(&failure))
        return error->description();
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(failure.what());
}

void ErrorTrap::report(int label, const std::exception& failure) {
    // The count rises before the box is shown, and the call returns only once the user has closed
    // it.
    ++reports_;
    ReportApplicationError(dialogs_, tag_, label, describe(failure));
}

} // namespace app
