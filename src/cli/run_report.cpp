#include "run_report.h"

#include "automation/error.h"

#include <QJsonDocument>

namespace cli {

namespace {

QJsonObject sizeJson(const DocumentSize& size) {
    return {{QStringLiteral("paragraphs"), size.paragraphs}, {QStringLiteral("words"), size.words}};
}

} // namespace

QJsonObject toJson(const InputOutcome& outcome) {
    QJsonObject object{{QStringLiteral("input"), outcome.input},
                       {QStringLiteral("mode"),
                        outcome.linesMode ? QStringLiteral("lines") : QStringLiteral("words")},
                       {QStringLiteral("seconds"), outcome.seconds}};
    if (outcome.output.isEmpty())
        object.insert(QStringLiteral("reason"), outcome.reason);
    else
        object.insert(QStringLiteral("output"), outcome.output);
    if (outcome.before && outcome.after) {
        object.insert(QStringLiteral("before"), sizeJson(*outcome.before));
        object.insert(QStringLiteral("after"), sizeJson(*outcome.after));
        object.insert(QStringLiteral("removed"), outcome.removed);
    }
    return object;
}

RunReport::RunReport(const QString& path) : file_(path) {
    if (path.isEmpty())
        return;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("The report %1 cannot be written: %2").arg(path, file_.errorString()));
}

void RunReport::add(const InputOutcome& outcome) {
    if (!file_.isOpen())
        return;
    file_.write(QJsonDocument(toJson(outcome)).toJson(QJsonDocument::Compact) + '\n');
    file_.flush();
}

} // namespace cli
