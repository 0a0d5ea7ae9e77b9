/*
 * Turns messages and file names into one printable line each. StreamDialogs prefixes every message
 * with its printable subject and writes it to the stream.
 */
#include "stream_dialogs.h"

#include <QRegularExpression>

namespace cli {

QString OneLine(const QString& message) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : message.split(lineBreak)) {
        // Trailing spaces are cut and empty lines dropped: "a  \r\n\nb" becomes "a | b".
        const QString kept = QString(line).replace(QRegularExpression(QStringLiteral(" +$")), {});
        if (!kept.isEmpty())
            lines << kept;
    }
    return lines.join(QStringLiteral(" | "));
}

namespace {

bool isBidirectionalControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString hexDigits(char16_t c, int width) {
    return QString::number(c, 16).toUpper().rightJustified(width, u'0');
}

} // namespace

QString Printable(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        const char16_t c = character.unicode();
        // A valid surrogate pair is copied whole. Lone surrogates in 0xDC80..0xDCFF carry a raw
        // byte: 0xDCE9 is shown as \xE9.
        if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            shown += text.sliced(i++, 2);
        else if (c >= 0xDC80 && c <= 0xDCFF) // a byte of a file name that is not UTF-8
            shown += QStringLiteral("\\x") + hexDigits(c - 0xDC00, 2);
        else if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F))
            shown += QStringLiteral("\\x") + hexDigits(c, 2);
        else if (isBidirectionalControl(c) || character.isSurrogate())
            shown += QStringLiteral("\\u") + hexDigits(c, 4);
        else
            shown += character;
    }
    return shown;
}

void StreamDialogs::tell(const QString& message) {
    stream_ << Printable(subject_) << QStringLiteral(": ") << Printable(OneLine(message))
            << Qt::endl;
}

int StreamDialogs::showMessage(const QString& text, int style, const QString& title) {
    tell(text);
    // Only the style's lowest three bits are compared. YesNo is answered Yes and every other style
    // Ok, so no prompt ever waits for input.
    return (style & 7) == platform::style::YesNo ? platform::answer::Yes : platform::answer::Ok;
}

} // namespace cli
