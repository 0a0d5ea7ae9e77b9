#pragma once

// How a paragraph's text divides into words, the word processor's way: a word is a run of
// letters and digits (with apostrophes or underscores between letters and points or commas
// between digits) and the spaces after it; any other visible character is a word of its own
// with the spaces after it; the paragraph mark (with a cell mark) is a word; spaces and tabs
// at the start of a paragraph form one word.

#include <QStringView>
#include <vector>

namespace wordproc {

// Whether the character belongs to a word (letter, digit or combining mark).
bool isWordCharacter(QChar c);
// Whether text[i] continues a word: a word character, or a joiner between two that it joins.
bool continuesWord(QStringView text, qsizetype i);

// Start offsets of the words of a paragraph's text, followed by the text's length.
std::vector<int> wordBoundaries(QStringView paragraphText);

// The words of a text (paragraphs ending with CR) a reader would count: words with something
// visible in them, so blanks and paragraph and cell marks are not counted.
int visibleWordCount(QStringView text);

} // namespace wordproc
