#pragma once

// Word bodies: the runs of word characters a whole-word search compares (a word without the
// spaces after it), found in a paragraph's text from its start, and what they compare as when
// case is ignored.

#include "words.h"

#include <QStringView>
#include <cstdint>
#include <string>

namespace wordproc {

// The end of the body that starts with the word character at `start`.
qsizetype bodyEnd(QStringView text, qsizetype start);

// Calls each(start, end) for every body of the text from `from` on, in order.
template <class Each> void forEachBody(QStringView text, qsizetype from, const Each& each) {
    for (qsizetype i = from; i < text.size();) {
        if (!isWordCharacterAt(text, i)) {
            ++i;
            continue;
        }
        const qsizetype end = bodyEnd(text, i);
        each(i, end);
        i = end;
    }
}

// Whether the text is one body whose first and last characters are word characters: its
// whole-word matches are bodies of the same letters, and taking one out leaves its neighbours
// as they were (a joiner needs word characters on both sides), so it changes no other match.
bool isOneBody(QStringView text);

// The text with its case folded, into `out`.
void fold(QStringView text, std::u16string& out);
// A hash of the text with its case folded: texts equal but for case hash alike.
std::uint64_t foldedHash(QStringView text);

} // namespace wordproc
