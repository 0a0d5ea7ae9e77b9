// Word splitting and walking word by word.

#include "model_fixture.h"
#include "words.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// `words` lists the expected pieces in order, as `visible` shows them.
struct WordCase {
    const char* text; // one paragraph, CR as "|"
    std::vector<const char*> words;
};

// The pieces together cover the whole text. Spaces after a word join it ("the "), while a tab
// right after a letter stands alone ("a", "\t", "b"). Dots and commas between digits stay inside a
// number ("3.14", "1,000"), but a final "." does not. An apostrophe inside a word stays ("don't"),
// but quotes at its edges split off, and the paragraph mark is always its own word.
const WordCase wordCases[] = {
    {"the cat  sat|", {"the ", "cat  ", "sat", "|"}},
    {"don't stop_it|", {"don't ", "stop_it", "|"}},
    {"'quoted' _x|", {"'", "quoted", "' ", "_", "x", "|"}},
    {"3.14 and 1,000.|", {"3.14 ", "and ", "1,000", ".", "|"}},
    {"end. Next, word|", {"end", ". ", "Next", ", ", "word", "|"}},
    {"  \tlead|", {"  \t", "lead", "|"}},
    {"a\tb|", {"a", "\t", "b", "|"}},
    {"\xc3\xa9t\xc3\xa9 na\xc3\xafve|", {"\xc3\xa9t\xc3\xa9 ", "na\xc3\xafve", "|"}},
    {"x@y|", {"x", "@", "y", "|"}},
    {"|", {"|"}},
    // A character beyond 16 bits, or emoji joined into one, is one character.
    {"like \U0001F600 and \U0001F603 today|",
     {"like ", "\U0001F600 ", "and ", "\U0001F603 ", "today", "|"}},
    {"\U00020000\U00020001 and \U00020002|", {"\U00020000\U00020001 ", "and ", "\U00020002", "|"}},
    {"\U0001F468\u200D\U0001F469\u200D\U0001F467 and \U0001F469\u200D\U0001F4BB|",
     {"\U0001F468\u200D\U0001F469\u200D\U0001F467 ", "and ", "\U0001F469\u200D\U0001F4BB", "|"}},
    {"\U0001F44D\U0001F3FD!|", {"\U0001F44D\U0001F3FD", "!", "|"}},
    // Space separators end a word as a space does; joiners and soft hyphens stay inside it.
    {"Mrs\u00A0Jones\u2003x|", {"Mrs\u00A0", "Jones\u2003", "x", "|"}},
    {"\u00A0\tlead|", {"\u00A0\t", "lead", "|"}},
    {"\u0645\u06CC\u200C\u0631\u0648\u06CC go|",
     {"\u0645\u06CC\u200C\u0631\u0648\u06CC ", "go", "|"}},
    {"re\u00ADcover re\x1F"
     "cover a\u2060b|",
     {"re\u00ADcover ",
      "re\x1F"
      "cover ",
      "a\u2060b", "|"}},
    {"\u0E44\u0E17\u0E22\u200B\u0E14\u0E35|", {"\u0E44\u0E17\u0E22\u200B", "\u0E14\u0E35", "|"}},
};

class WordSplitting : public testing::TestWithParam<WordCase> {};

TEST_P(WordSplitting, FollowsTheWordProcessorsWords) {
    // "|" becomes CR before splitting, and `visible` turns CR back into "|" for the comparison.
    const QString text = QString::fromUtf8(GetParam().text).replace(u'|', u'\r');
    // Consecutive bounds delimit each word, so "a\tb|" gives bounds 0, 1, 2, 3, 4 and the four
    // pieces "a", "\t", "b", "|".
    const std::vector<int> bounds = wordBoundaries(text);
    QStringList words;
    for (size_t i = 0; i + 1 < bounds.size(); ++i)
        words << visible(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
    QStringList expected;
    for (const char* word : GetParam().words)
        expected << QString::fromUtf8(word);
    EXPECT_EQ(words, expected);
}

// There is no name generator here, so instances are numbered rather than named.
INSTANTIATE_TEST_SUITE_P(Cases, WordSplitting, testing::ValuesIn(wordCases));

// The text "in|#|" splits into "in", "|#" and "|", so the CR and the cell mark after it count as
// one word.
TEST(WordSplitting, CellMarkIsOneWordWithItsParagraphMark) {
    const auto document = documentFromBody(
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    EXPECT_EQ(document->wordCountIn(document->content()), 3);
    EXPECT_EQ(visible(document->text(*document->wordIn(document->content(), 1))), "|#");
}

// "a b|c|" splits into words at 0 to 2, 2 to 3, 3 to 4, 4 to 5 and 5 to 6. Before "c", at span 4
// to 5, comes the first CR, and asking for word 5 of the five gives no word.
TEST(WordWalk, NextAndPreviousCrossParagraphsAndStopAtTheEnds) {
    const auto document = documentOfParagraphs({"a b", "c"});
    QStringList walked;
    for (std::optional<Span> word = document->wordIn(document->content(), 0); word;
         word = document->nextWord(*word))
        walked << visible(document->text(*word));
    EXPECT_EQ(walked, (QStringList{"a ", "b", "|", "c", "|"}));
    EXPECT_EQ(document->wordCountIn(document->content()), 5);
    EXPECT_FALSE(document->previousWord(*document->wordIn(document->content(), 0)));
    EXPECT_EQ(document->text(*document->previousWord(Span{4, 5})), "\r");
    EXPECT_FALSE(document->wordIn(document->content(), 5));
}

// `track` gives a span that follows edits. Erasing the second "a" of "a b a c" leaves "a b  c",
// and the two spaces now after "b" join its word.
TEST(WordWalk, NextWordFollowsTheTextAsItNowStands) {
    const auto document = documentOfParagraphs({"a b a c"});
    const auto current = document->track(*document->wordIn(document->content(), 0));
    document->erase({4, 5});
    EXPECT_EQ(document->text(*document->nextWord(current->span())), "b  ");
}

} // namespace
