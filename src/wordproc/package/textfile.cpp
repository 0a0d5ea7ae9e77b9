#include "textfile.h"

#include "open_error.h"
#include "package.h"
#include "windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace wordproc {

namespace {

constexpr qint64 maxTextFileBytes = 256ll << 20;

const QByteArray utf8Bom("\xEF\xBB\xBF");
const QByteArray utf16LEBom("\xFF\xFE");
const QByteArray utf16BEBom("\xFE\xFF");

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* valid) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QString decode(const QByteArray& bytes, TextEncoding& encoding) {
    if (bytes.startsWith(utf16LEBom)) {
        encoding = TextEncoding::Utf16LE;
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2), nullptr);
    }
    if (bytes.startsWith(utf16BEBom)) {
        encoding = TextEncoding::Utf16BE;
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2), nullptr);
    }
    if (bytes.startsWith(utf8Bom)) {
        encoding = TextEncoding::Utf8WithBom;
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3), nullptr);
    }
    bool valid = false;
    QString text = decodeWith(QStringConverter::Utf8, bytes, &valid);
    if (valid) {
        encoding = TextEncoding::Utf8;
        return text;
    }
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
    const QString text = decode(readFileWithin(path, maxTextFileBytes), file.format.encoding);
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
