/*
 * Composes and shows the error report. The text is the description, a CRLF, "in <tag> at line
 * <label>", two bare CRs, then the request to email a screenshot to the support address.
 * ReportApplicationError shows it with OK only, the exclamation icon and its own title.
 */
#include "error_report.h"

namespace app {

QString ApplicationErrorText(const QString& locationTag, int label, const QString& description) {
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + locationTag +
           QStringLiteral(" ") + QStringLiteral("at line ") + QString::number(label) +
           QStringLiteral("\r\r") + QStringLiteral("Please email screenshot of this message to ") +
           SupportAddress;
}

void ReportApplicationError(platform::Dialogs& dialogs, const QString& locationTag, int label,
                            const QString& description) {
    dialogs.messageBox(ApplicationErrorText(locationTag, label, description),
                       platform::style::Exclamation, ApplicationErrorTitle);
}

} // namespace app
