#include "stream_dialogs.h"

#include <QRegularExpression>

namespace cli {

QString OneLine(const QString& message) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : message.split(lineBreak)) {
        const QString kept = QString(line).replace(QRegularExpression(QStringLiteral(" +$")), {});
        if (!kept.isEmpty())
            lines << kept;
    }
    return lines.join(QStringLiteral(" | "));
}

void StreamDialogs::tell(const QString& message) {
    stream_ << subject_ << QStringLiteral(": ") << OneLine(message) << Qt::endl;
}

int StreamDialogs::showMessage(const QString& text, int style, const QString& title) {
    tell(text);
    return (style & 7) == platform::style::YesNo ? platform::answer::Yes : platform::answer::Ok;
}

} // namespace cli
