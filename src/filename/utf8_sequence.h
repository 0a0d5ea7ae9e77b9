#pragma once

#include <QByteArrayView>

namespace filename {

// Length of the well-formed UTF-8 sequence of two to four bytes at `at` (no overlong forms,
// no surrogates, nothing above U+10FFFF); 0 when there is none.
int multiByteSequenceAt(QByteArrayView bytes, qsizetype at);

} // namespace filename
