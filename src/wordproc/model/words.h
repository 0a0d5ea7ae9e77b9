#pragma once

// How a paragraph's text divides into words, the word processor's way: a word is a run of
// letters and digits (with apostrophes or underscores between letters and points or commas
// between digits) and the spaces after it; any other visible character is a word of its own
// with the spaces after it; the paragraph mark (with a cell mark) is a word; spaces and tabs
// at the start of a paragraph form one word.
//
// A character is what the reader sees as one: a surrogate pair, a character with its
// combining marks, variation selectors and emoji modifiers, or emoji joined by the
// zero-width joiner. Space separators (the non-breaking space among them) and the zero-width
// space are spaces; the soft hyphen (also as the optional hyphen, 31), the zero-width joiner
// and non-joiner and the word joiner belong to the word around them.

#include <QStringView>
#include <vector>

namespace wordproc {

// Whether the character at i (a surrogate pair read whole from either half) belongs to a word.
bool isWordCharacterAt(QStringView text, qsizetype i);
// Whether text[i] continues a word: a word character (a surrogate pair read whole), a joiner
// of the word, or an apostrophe, underscore, point or comma between two that it joins.
bool continuesWord(QStringView text, qsizetype i);
// Whether the character ends a word as a space does.
bool isWordSpace(QChar c);
// Whether a match may begin or end at i without splitting a character.
bool isCharacterBoundary(QStringView text, qsizetype i);

// Start offsets of the words of a paragraph's text, followed by the text's length.
std::vector<int> wordBoundaries(QStringView paragraphText);
// How many words a paragraph's text holds (wordBoundaries less one, without building them).
int wordCount(QStringView paragraphText);

// The words of a text (paragraphs ending with CR) a reader would count: words with something
// visible in them, so blanks and paragraph and cell marks are not counted.
int visibleWordCount(QStringView text);

} // namespace wordproc
