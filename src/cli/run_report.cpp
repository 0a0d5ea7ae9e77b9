#include "run_report.h"

#include "automation/error.h"
#include "filename/native_name.h"
#include "stream_dialogs.h"

#include <QJsonDocument>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

RunReport::RunReport(const QString& path) {
    if (path.isEmpty())
        return;
    // Opened by the name's bytes: QFile would write a name that is not UTF-8 with U+FFFD.
    const int descriptor = ::open(filename::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0 || !file_.open(descriptor, QIODevice::WriteOnly | QIODevice::Text,
                                      QFileDevice::AutoCloseHandle)) {
        const QString reason =
            descriptor < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file_.errorString();
        if (descriptor >= 0)
            ::close(descriptor);
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("The report %1 cannot be written: %2").arg(Printable(path), reason));
    }
}

void RunReport::add(const InputOutcome& outcome) {
    if (!file_.isOpen())
        return;
    file_.write(QJsonDocument(toJson(outcome)).toJson(QJsonDocument::Compact) + '\n');
    file_.flush();
}

} // namespace cli
