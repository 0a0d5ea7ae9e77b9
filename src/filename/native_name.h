#pragma once

// A file name on this platform is a string of bytes, usually but not always UTF-8 (an old
// archive may hold Latin-1 names). Qt decodes names with U+FFFD for the bytes that are not
// UTF-8, so such a file could be listed but never opened again. These two functions convert
// without loss: valid UTF-8 as usual, every other byte 0xHH as the lone surrogate U+DCHH,
// which UTF-8 text can never hold. Every path handed to the OS goes through encodeName, every
// name taken from it through decodeName.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace filename {

// The name as text; encodeName gives the same bytes back.
QString decodeName(QByteArrayView native);

// The bytes the file system stores for the name. A lone surrogate outside U+DC80..U+DCFF
// (no decoded name holds one) becomes "?", as Qt writes it.
QByteArray encodeName(QStringView name);

// The local file a URL names (a drop, a file dialog), its percent-escaped bytes decoded
// without loss; empty when it is not a local file.
QString localFileOf(const QUrl& url);

} // namespace filename
