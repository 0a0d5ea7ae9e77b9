#pragma once

// Plain-text documents: one paragraph per line, read and written in the encoding, line
// endings and final line ending the file came in.

#include "package.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <memory>
#include <optional>
#include <vector>

namespace wordproc {

// Lines a text file may hold. They are held as read, each costing 8 bytes of offsets here and
// 17 of the document's index (twice with the working copy): 25 million lines, a word list far
// longer than any real one, hold about 1 GiB besides their text, where 256 MiB of line feeds
// alone would make 268 million.
inline constexpr qsizetype maxTextLines = 25'000'000;

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252 };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    QString lineEnding = QStringLiteral("\n");
    bool finalLineEnding = true; // the last line is followed by a line ending
};

// Lines held as UTF-8 in one buffer, whatever the file's encoding: a line costs its bytes and
// two offsets, not a string of its own. Well-formed UTF-8 without line endings.
class TextLines {
public:
    qsizetype size() const { return static_cast<qsizetype>(starts_.size()); }
    QByteArrayView utf8(qsizetype index) const {
        return QByteArrayView(bytes_).sliced(starts_[index], ends_[index] - starts_[index]);
    }
    // The line followed by `after`.
    QString line(qsizetype index, QStringView after = {}) const {
        return decodedLine(utf8(index), after);
    }
    // UTF-16 code units of the line.
    int length(qsizetype index) const;
    // Appends a line given as UTF-8 that holds no line ending.
    void append(QByteArrayView utf8);

    // A line's characters as they read (a character U+FEFF at its start included), followed
    // by `after`.
    static QString decodedLine(QByteArrayView utf8, QStringView after = {});
    // The lines of UTF-8 text from `from` on, split at every line ending (CRLF, a lone CR or
    // a lone LF); nullopt when there are more than `maxLines`. `finalLineEnding` tells whether
    // the text ends with a line ending.
    static std::optional<TextLines> split(QByteArray utf8, qsizetype from, qsizetype maxLines,
                                          bool& finalLineEnding);

private:
    QByteArray bytes_;
    std::vector<quint32> starts_;
    std::vector<quint32> ends_;
};

struct TextFileLines {
    TextLines lines; // a final line ending ends the last line: "a\nb\n" is {"a", "b"}
    TextFormat format;
};

// UTF-16 or UTF-8 by byte-order mark, else UTF-8 when valid, else Windows-1252. Raises
// automation::Error naming the file when it is missing, unreadable or too large, and naming
// the byte when it cannot be decoded without loss (invalid after a byte-order mark, or
// UTF-8 characters beside bytes that are not UTF-8), and when it has more than `maxLines`
// lines.
TextFileLines readTextFileLines(const QString& path, qsizetype maxLines = maxTextLines);

// Writes a text file line by line, atomically, holding no more of it than a block at a time.
// Raises automation::Error naming the file on failure.
class TextFileWriter {
public:
    TextFileWriter(const QString& path, const TextFormat& format);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void add(QStringView line);
    void addUtf8(QByteArrayView line);
    // Ends the file and puts it in place; without it nothing is written.
    void commit();

private:
    void startLine();
    void append(QStringView text);
    void flushIfFull();
    void flush();

    TextFormat format_;
    AtomicFile file_;
    QStringEncoder encoder_;
    QByteArray pending_;
    bool empty_ = true;
};

} // namespace wordproc
