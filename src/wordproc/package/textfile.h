#pragma once

// Plain-text documents: one paragraph per line, read and written in the encoding, line
// endings and final line ending the file came in.

#include <QString>
#include <QStringList>

namespace wordproc {

// Lines a text file may hold: each becomes a paragraph, and a megabyte of line feeds would
// otherwise make a million of them. Real documents stay far below.
inline constexpr qsizetype maxTextLines = 1'000'000;

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252 };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    QString lineEnding = QStringLiteral("\n");
    bool finalLineEnding = true; // the last line is followed by a line ending
};

struct TextFile {
    QStringList lines; // a final line ending ends the last line: "a\nb\n" is {"a", "b"}
    TextFormat format;
};

// UTF-16 or UTF-8 by byte-order mark, else UTF-8 when valid, else Windows-1252. Raises
// automation::Error naming the file when it is missing, unreadable or too large, and naming
// the byte when it cannot be decoded without loss (invalid after a byte-order mark, or
// UTF-8 characters beside bytes that are not UTF-8), and when it has more than maxTextLines
// lines.
TextFile readTextFile(const QString& path);
// Atomic, like every save.
void writeTextFile(const QString& path, const TextFile& file);

} // namespace wordproc
