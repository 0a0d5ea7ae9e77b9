#include "textfile.h"

#include "open_error.h"
#include "package.h"
#include "windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace wordproc {

namespace {

constexpr qint64 maxTextFileBytes = 256ll << 20;

const QByteArray utf8Bom("\xEF\xBB\xBF");
const QByteArray utf16LEBom("\xFF\xFE");
const QByteArray utf16BEBom("\xFE\xFF");

// Length of the well-formed UTF-8 sequence of two to four bytes at `at` (no overlong forms,
// no surrogates, nothing above U+10FFFF); 0 when there is none.
int multiByteSequenceAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

struct Utf8Scan {
    qsizetype firstInvalid = -1; // offset of the first byte that is not UTF-8
    bool multiByte = false;      // a well-formed sequence of more than one byte was seen
};

Utf8Scan scanUtf8(QByteArrayView bytes) {
    Utf8Scan scan;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (const int length = multiByteSequenceAt(bytes, i)) {
            scan.multiByte = true;
            i += length;
        } else {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = i;
            ++i;
        }
    }
    return scan;
}

// Offset (in code units) of the first surrogate without its partner; -1 when none.
qsizetype unpairedSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

automation::Error undecodable(const QString& path, qsizetype offset, const QString& why) {
    return openError(
        path, QStringLiteral("it cannot be read without loss: byte %1 %2").arg(offset).arg(why));
}

QString decodeUtf16(const QString& path, QByteArrayView payload, bool littleEndian) {
    if (payload.size() % 2 != 0)
        throw undecodable(path, 2 + payload.size() - 1,
                          QStringLiteral("is half of a UTF-16 character (the file ends with an "
                                         "odd byte)"));
    // The code units themselves, so a lone surrogate is found, not turned into U+FFFD.
    QString units(payload.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(payload[2 * i]);
        const auto second = static_cast<unsigned char>(payload[2 * i + 1]);
        units[i] = QChar(littleEndian ? first | second << 8 : first << 8 | second);
    }
    if (const qsizetype at = unpairedSurrogate(units); at >= 0)
        throw undecodable(path, 2 + 2 * at,
                          QStringLiteral("starts a UTF-16 surrogate without its partner"));
    return units;
}

QString decode(const QString& path, const QByteArray& bytes, TextEncoding& encoding) {
    if (bytes.startsWith(utf16LEBom)) {
        encoding = TextEncoding::Utf16LE;
        return decodeUtf16(path, QByteArrayView(bytes).sliced(2), true);
    }
    if (bytes.startsWith(utf16BEBom)) {
        encoding = TextEncoding::Utf16BE;
        return decodeUtf16(path, QByteArrayView(bytes).sliced(2), false);
    }
    if (bytes.startsWith(utf8Bom)) {
        const QByteArrayView payload = QByteArrayView(bytes).sliced(3);
        if (const Utf8Scan scan = scanUtf8(payload); scan.firstInvalid >= 0)
            throw undecodable(path, 3 + scan.firstInvalid,
                              QStringLiteral("is not UTF-8, though the file starts with a UTF-8 "
                                             "byte-order mark"));
        encoding = TextEncoding::Utf8WithBom;
        return QString::fromUtf8(payload);
    }
    const Utf8Scan scan = scanUtf8(bytes);
    if (scan.firstInvalid < 0) {
        encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    // UTF-8 characters beside bytes that are not UTF-8: neither reading would be right.
    if (scan.multiByte)
        throw undecodable(path, scan.firstInvalid,
                          QStringLiteral("is not UTF-8, though the file holds UTF-8 characters"));
    encoding = TextEncoding::Windows1252;
    return decodeWindows1252(bytes);
}

// The first line ending decides the file's convention; "\n" when there is none.
QString firstLineEnding(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return text.mid(i + 1, 1) == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

// Lines as splitLines makes them, counted without making them.
qsizetype lineCount(const QString& text) {
    qsizetype endings = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n')
            ++endings;
    }
    const bool unended = !text.isEmpty() && text.back() != u'\r' && text.back() != u'\n';
    return endings + (unended ? 1 : 0);
}

// Every line ending counts, whatever the file's convention: CRLF, a lone CR or a lone LF.
QStringList splitLines(const QString& text, bool& finalLineEnding) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    finalLineEnding = !text.isEmpty() && start == text.size();
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray encode(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8WithBom:
        return utf8Bom + text.toUtf8();
    case TextEncoding::Utf16LE:
        return utf16LEBom + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TextEncoding::Utf16BE:
        return utf16BEBom + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case TextEncoding::Windows1252:
        return encodeWindows1252(text);
    }
    return {};
}

} // namespace

TextFile readTextFile(const QString& path) {
    TextFile file;
    const QString text = decode(path, readFileWithin(path, maxTextFileBytes), file.format.encoding);
    if (lineCount(text) > maxTextLines)
        throw openError(path, QStringLiteral("it has more than %1 lines, more than any real "
                                             "document")
                                  .arg(maxTextLines));
    file.format.lineEnding = firstLineEnding(text);
    file.lines = splitLines(text, file.format.finalLineEnding);
    return file;
}

void writeTextFile(const QString& path, const TextFile& file) {
    QString text = file.lines.join(file.format.lineEnding);
    if (file.format.finalLineEnding && !file.lines.isEmpty())
        text += file.format.lineEnding;
    writeFileAtomically(path, encode(text, file.format.encoding));
}

} // namespace wordproc
