/*
 * Reads a text file into one UTF-8 buffer split into lines, remembering its encoding, its line
 * ending and whether it ends with one, and writes lines back in that format. readTextFileLines
 * runs asUtf8 to detect and decode the text, firstLineEnding to pick the convention and
 * TextLines::split to index the lines. TextFileWriter encodes lines into a buffer and writes it to
 * an AtomicFile in blocks. Lines are given with add or addUtf8 and the writer is then committed;
 * endings go between lines, and after the last only when the format asks for one.
 */
#include "textfile.h"

#include "filename/utf8_sequence.h"
#include "open_error.h"
#include "package.h"
#include "windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace wordproc {

namespace {

constexpr qint64 maxTextFileBytes = 256ll << 20;

const QByteArray utf8Bom("\xEF\xBB\xBF");
const QByteArray utf16LEBom("\xFF\xFE");
const QByteArray utf16BEBom("\xFE\xFF");

struct Utf8Scan {
    qsizetype firstInvalid = -1; // offset of the first byte that is not UTF-8
    bool multiByte = false;      // a well-formed sequence of more than one byte was seen
};

Utf8Scan scanUtf8(QByteArrayView bytes) {
    Utf8Scan scan;
    for (qsizetype i = 0; i < bytes.size();) {
        // ASCII bytes need no check; any other byte is valid only where multiByteSequenceAt
        // returns a nonzero length for a sequence starting there.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (const int length = filename::multiByteSequenceAt(bytes, i)) {
            scan.multiByte = true;
            i += length;
        } else {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = i;
            // After an invalid byte the scan goes on one byte at a time, so later multi-byte
            // characters still set multiByte, which asUtf8 uses to refuse mixed files.
            ++i;
        }
    }
    return scan;
}

// Offset (in code units) of the first surrogate without its partner; -1 when none.
qsizetype unpairedSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair and both are skipped; any other
        // surrogate, a high one at the very end included, is unpaired.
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
    // The offset counts the 2-byte mark: with a 5-byte payload the stray byte is file byte 2 + 5 -
    // 1 = 6.
    if (payload.size() % 2 != 0)
        throw undecodable(path, 2 + payload.size() - 1,
                          QStringLiteral("is half of a UTF-16 character (the file ends with an "
                                         "odd byte)"));
    // The code units themselves, so a lone surrogate is found, not turned into U+FFFD.
    QString units(payload.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(payload[2 * i]);
        const auto second = static_cast<unsigned char>(payload[2 * i + 1]);
        // Each unit is built from its two bytes in the mark's order: bytes 41 00 give U+0041
        // little-endian and U+4100 big-endian.
        units[i] = QChar(littleEndian ? first | second << 8 : first << 8 | second);
    }
    // Unit `at` sits at payload byte 2 * at, plus 2 for the mark.
    if (const qsizetype at = unpairedSurrogate(units); at >= 0)
        throw undecodable(path, 2 + 2 * at,
                          QStringLiteral("starts a UTF-16 surrogate without its partner"));
    return units;
}

// The file's text as UTF-8 and where it starts in it: a UTF-8 file's own bytes past its
// byte-order mark, any other file decoded and encoded again.
struct Utf8Text {
    QByteArray bytes;
    qsizetype start = 0;
};

Utf8Text asUtf8(const QString& path, QByteArray bytes, TextEncoding& encoding) {
    if (bytes.startsWith(utf16LEBom)) {
        encoding = TextEncoding::Utf16LE;
        // The UTF-16 text is encoded again as UTF-8 without the mark, so its start stays 0.
        return {decodeUtf16(path, QByteArrayView(bytes).sliced(2), true).toUtf8()};
    }
    if (bytes.startsWith(utf16BEBom)) {
        encoding = TextEncoding::Utf16BE;
        return {decodeUtf16(path, QByteArrayView(bytes).sliced(2), false).toUtf8()};
    }
    if (bytes.startsWith(utf8Bom)) {
        const QByteArrayView payload = QByteArrayView(bytes).sliced(3);
        if (const Utf8Scan scan = scanUtf8(payload); scan.firstInvalid >= 0)
            throw undecodable(path, 3 + scan.firstInvalid,
                              QStringLiteral("is not UTF-8, though the file starts with a UTF-8 "
                                             "byte-order mark"));
        encoding = TextEncoding::Utf8WithBom;
        // A second mark right after the first is read as part of it, as it always was.
        const qsizetype start = payload.startsWith(utf8Bom) ? 6 : 3;
        return {std::move(bytes), start};
    }
    // Without a mark, valid UTF-8, pure ASCII included, is kept as it is.
    const Utf8Scan scan = scanUtf8(bytes);
    if (scan.firstInvalid < 0) {
        encoding = TextEncoding::Utf8;
        return {std::move(bytes)};
    }
    // UTF-8 characters beside bytes that are not UTF-8: neither reading would be right.
    if (scan.multiByte)
        throw undecodable(path, scan.firstInvalid,
                          QStringLiteral("is not UTF-8, though the file holds UTF-8 characters"));
    // Only files with no well-formed multi-byte sequence reach here; each byte maps to one
    // character, so this step cannot fail.
    encoding = TextEncoding::Windows1252;
    return {decodeWindows1252(bytes).toUtf8()};
}

// The first line ending decides the file's convention; "\n" when there is none.
QString firstLineEnding(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return QStringLiteral("\n");
        // A CR followed by LF is CRLF; a CR as the last byte is a lone CR.
        if (text[i] == '\r')
            return text.sliced(i + 1).startsWith('\n') ? QStringLiteral("\r\n")
                                                       : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

} // namespace

// ---------------------------------------------------------------- lines

int TextLines::length(qsizetype index) const {
    // Counts UTF-16 units from the UTF-8 bytes without decoding: "é😀" is 2 + 4 bytes and gives 1 +
    // 2 = 3 units.
    int units = 0;
    for (const char byte : utf8(index)) {
        const auto value = static_cast<unsigned char>(byte);
        units += (value & 0xC0) != 0x80 ? 1 : 0; // a character's first byte
        units += value >= 0xF0 ? 1 : 0;          // beyond the first plane: two code units
    }
    return units;
}

void TextLines::append(QByteArrayView utf8) {
    // Offsets are stored as quint32 from the start of the shared buffer.
    starts_.push_back(static_cast<quint32>(bytes_.size()));
    bytes_.append(utf8);
    ends_.push_back(static_cast<quint32>(bytes_.size()));
}

QString TextLines::decodedLine(QByteArrayView utf8, QStringView after) {
    // Sized for the most the line can take, one character per byte, then truncated once the real
    // length is known.
    QString text(utf8.size() + after.size(), Qt::Uninitialized);
    QChar* out = text.data();
    bool ascii = true;
    // Each byte is first widened as if Latin-1, which is right for ASCII; only when some byte is
    // 0x80 or above is the line decoded again over the same buffer.
    for (const char byte : utf8) {
        ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
        *out++ = QChar(static_cast<unsigned char>(byte));
    }
    if (!ascii) {
        // A U+FEFF that starts a line is a character of the line, not a byte-order mark.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        // UTF-8 never gives more UTF-16 units than it has bytes, so decoding into the buffer sized
        // by bytes stays within it.
        out = decoder.appendToBuffer(text.data(), utf8);
    }
    std::copy(after.begin(), after.end(), out);
    // out points past the decoded line and before `after`, so the length of `after` is added back.
    text.truncate(out - text.data() + after.size());
    return text;
}

std::optional<TextLines> TextLines::split(QByteArray utf8, qsizetype from, qsizetype maxLines,
                                          bool& finalLineEnding) {
    TextLines lines;
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype start = from;
    const auto add = [&](qsizetype end) {
        // The check comes before adding, so exactly maxLines lines succeed and one more returns
        // nullopt.
        if (lines.size() == maxLines)
            return false;
        lines.starts_.push_back(static_cast<quint32>(start));
        lines.ends_.push_back(static_cast<quint32>(end));
        return true;
    };
    // Every line ending counts, whatever the file's convention: CRLF, a lone CR or a lone LF.
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        if (!add(i))
            return std::nullopt;
        // CRLF counts as one ending: the LF is skipped so it does not make an empty line.
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // "a\nb\n" ends with start == size, so this is true and there are two lines; "a\nb" adds "b"
    // below and is false; empty text gives no lines and false.
    finalLineEnding = size > from && start == size;
    if (start < size && !add(size))
        return std::nullopt;
    // The buffer keeps any bytes before `from`, such as a byte-order mark, and the offsets count
    // from its beginning.
    lines.bytes_ = std::move(utf8);
    return lines;
}

// ---------------------------------------------------------------- reading

TextFileLines readTextFileLines(const QString& path, qsizetype maxLines) {
    TextFormat format;
    // asUtf8 sets format.encoding as it decodes.
    Utf8Text text = asUtf8(path, readFileWithin(path, maxTextFileBytes), format.encoding);
    // The convention is sought only past the mark, in the UTF-8 text.
    format.lineEnding = firstLineEnding(QByteArrayView(text.bytes).sliced(text.start));
    std::optional<TextLines> lines =
        TextLines::split(std::move(text.bytes), text.start, maxLines, format.finalLineEnding);
    if (!lines)
        throw openError(path, QStringLiteral("it has more than %1 lines, more than any real "
                                             "document")
                                  .arg(maxLines));
    return {std::move(*lines), format};
}

// ---------------------------------------------------------------- writing

TextFileWriter::TextFileWriter(const QString& path, const TextFormat& format)
    : format_(format), file_(path) {
    // Byte-order marks go into the buffer first so they reach the file before the first line;
    // plain UTF-8 and Windows-1252 start empty and use no encoder.
    switch (format.encoding) {
    case TextEncoding::Utf8WithBom:
        pending_ = utf8Bom;
        break;
    case TextEncoding::Utf16LE:
        pending_ = utf16LEBom;
        encoder_ = QStringEncoder(QStringConverter::Utf16LE);
        break;
    case TextEncoding::Utf16BE:
        pending_ = utf16BEBom;
        encoder_ = QStringEncoder(QStringConverter::Utf16BE);
        break;
    default:
        break;
    }
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::add(QStringView line) {
    startLine();
    append(line);
    flushIfFull();
}

void TextFileWriter::addUtf8(QByteArrayView line) {
    startLine();
    // UTF-8 output takes the line's bytes unchanged; other encodings decode it and encode it
    // again.
    if (format_.encoding == TextEncoding::Utf8 || format_.encoding == TextEncoding::Utf8WithBom)
        pending_.append(line);
    else
        append(TextLines::decodedLine(line));
    flushIfFull();
}

void TextFileWriter::commit() {
    // A writer given no lines gets no final line ending, so its file holds at most the mark.
    if (format_.finalLineEnding && !empty_)
        append(format_.lineEnding);
    // The last partial block is written before the file is committed.
    flush();
    file_.commit();
}

void TextFileWriter::startLine() {
    // The ending goes before every line but the first, so the last line gets one only from commit.
    if (!empty_)
        append(format_.lineEnding);
    empty_ = false;
}

void TextFileWriter::append(QStringView text) {
    switch (format_.encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        pending_.append(text.toUtf8());
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        pending_.append(QByteArray(encoder_.encode(text)));
        break;
    case TextEncoding::Windows1252:
        // Characters that have no Windows-1252 byte become '?'.
        pending_.append(encodeWindows1252(text.toString()));
        break;
    }
}

void TextFileWriter::flushIfFull() {
    // Blocks of 1 MiB keep memory bounded while large documents are written.
    if (pending_.size() >= (1 << 20))
        flush();
}

void TextFileWriter::flush() {
    file_.write(pending_);
    pending_.resize(0);
}

} // namespace wordproc
