#pragma once

// Plain-text documents: one paragraph per line, read and written in the encoding, line
// endings and final line ending the file came in.

#include <QString>
#include <QStringList>

namespace wordproc {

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
// automation::Error naming the file when it is missing, unreadable or too large.
TextFile readTextFile(const QString& path);
// Atomic, like every save.
void writeTextFile(const QString& path, const TextFile& file);

} // namespace wordproc
