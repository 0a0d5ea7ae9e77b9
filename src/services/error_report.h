#pragma once

#include "platform/dialogs.h"

#include <QString>

namespace app {

inline const QString SupportAddress = QStringLiteral("support@vandrel.example");
inline const QString ApplicationErrorTitle = QStringLiteral("Application Error");

// The text of the "Application Error" report for a failure at `label` of the handler
// tagged `locationTag`.
QString ApplicationErrorText(const QString& locationTag, int label, const QString& description);

// Shows the report (OK only, exclamation icon) and returns when the user has closed it.
void ReportApplicationError(platform::Dialogs& dialogs, const QString& locationTag, int label,
                            const QString& description);

} // namespace app
