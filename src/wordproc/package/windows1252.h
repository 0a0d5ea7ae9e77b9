#pragma once

// Windows-1252, the 8-bit code page of Western European text files.

#include <QByteArray>
#include <QString>

namespace wordproc {

// Every byte maps to one character; the five bytes the code page leaves undefined map to
// the C1 controls of the same value, so any file reads and writes back unchanged.
QString decodeWindows1252(const QByteArray& bytes);
// A character the code page cannot represent becomes "?".
QByteArray encodeWindows1252(const QString& text);

} // namespace wordproc
