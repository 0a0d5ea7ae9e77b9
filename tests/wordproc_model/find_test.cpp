// Find and replace: whole words, case, caret codes and what a replacement removes.

#include "automation/error.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

struct ReplaceCase {
    const char* name;
    const char* text; // one paragraph
    // The search covers this position to the story end, so earlier matches are left alone.
    Position from;    // search from here to the end
    const char* find;
    bool wholeWord;
    bool matchCase;
    const char* expected; // CR as "|"
    // Number of replacements that replaceAll returns.
    int count;
};

// "the cat and the dog" from 4 removes only the second "the" and keeps both spaces around it. In
// whole-word mode, "?" and ";" match even beside letters, digits form words ("33" is not "3"), an
// apostrophe joins "don't", and a joiner or soft hyphen holds a word together. Caret codes: ^t
// tab, ^^ caret, ^? any character, ^# digit, ^$ letter, ^45 the character with that code ("-"
// here), ^w whitespace.
const ReplaceCase replaceCases[] = {
    {"WholeWordKeepsSpaces", "the cat and the dog", 4, "the", true, false, "the cat and  dog|", 1},
    {"WholeWordSkipsLongerWords", "cat category cat", 4, "cat", true, false, "cat category |", 1},
    {"PartOfWordWithoutWholeWord", "cat category cat", 4, "cat", false, false, "cat egory |", 2},
    {"CaseInsensitiveByDefault", "Cat cat CAT", 4, "cat", true, false, "Cat  |", 2},
    {"MatchCase", "Cat cat CAT", 4, "Cat", true, true, "Cat cat CAT|", 0},
    {"QuestionMarkMatchesAnywhere", "why? what?really", 4, "?", true, false, "why? whatreally|", 1},
    {"SemicolonMatchesAnywhere", "a; b;c", 3, ";", true, false, "a; bc|", 1},
    {"DigitsAreWords", "3 apples 3 pears 33", 2, "3", true, false, "3 apples  pears 33|", 1},
    {"ApostropheJoinsLetters", "don don't don", 4, "don", true, false, "don don't |", 1},
    {"OnlyAfterTheStart", "a b a c", 2, "a", true, false, "a b  c|", 1},
    {"CaretTab", "a\tb\tc", 0, "^t", false, false, "abc|", 2},
    {"CaretCaret", "x^y", 0, "^^", false, false, "xy|", 1},
    {"CaretAnyCharacter", "ab", 0, "a^?", false, false, "|", 1},
    {"CaretDigit", "a1b22", 0, "^#", false, false, "ab|", 3},
    {"CaretLetter", "a1b2", 0, "^$", false, false, "12|", 2},
    {"CaretCode", "a-b", 0, "^45", false, false, "ab|", 1},
    {"CaretWhiteSpace", "a \tb", 0, "^w", false, false, "ab|", 2},
    // A match never takes part of a character, nor part of a word held by a joiner.
    {"WholeCharactersOnly", "x \U0001F468\u200D\U0001F469 \U0001F469", 1, "\U0001F469", true, false,
     "x \U0001F468\u200D\U0001F469 |", 1},
    {"CharactersBeyondSixteenBitsAreWords", "x \U00020000\U00020001 \U00020000", 1, "\U00020000",
     true, false, "x \U00020000\U00020001 |", 1},
    {"JoinerHoldsTheWord", "x \u0645\u06CC\u200C\u0631 \u0645\u06CC", 1, "\u0645\u06CC", true,
     false, "x \u0645\u06CC\u200C\u0631 |", 1},
    {"SoftHyphenHoldsTheWord", "x re\u00ADcover cover", 1, "cover", true, false,
     "x re\u00ADcover |", 1},
};

class Replace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(Replace, RemovesOnlyTheMatchedCharacters) {
    const ReplaceCase& c = GetParam();
    const auto document = documentOfParagraphs({QString::fromUtf8(c.text)});
    FindOptions options;
    options.matchWholeWord = c.wholeWord;
    options.matchCase = c.matchCase;
    // The replacement is empty, so each match is simply removed.
    const int count = document->replaceAll({c.from, document->storyLength()},
                                           QString::fromUtf8(c.find), QString(), options);
    EXPECT_EQ(visibleText(*document), QString::fromUtf8(c.expected));
    EXPECT_EQ(count, c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, Replace, testing::ValuesIn(replaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

class InvalidCaret : public testing::TestWithParam<const char*> {};

// Expects automation::Error with this description and no change to the text.
TEST_P(InvalidCaret, FailsWithTheWordProcessorsDescription) {
    const auto document = documentOfParagraphs({"a^b"});
    try {
        document->replaceAll(document->content(), QString::fromUtf8(GetParam()), QString());
        FAIL() << "no error";
    } catch (const automation::Error& error) {
        EXPECT_EQ(error.description(), "The Find What text contains an invalid special character.");
    }
    EXPECT_EQ(visibleText(*document), "a^b|");
}

// A lone or trailing caret fails, as do unknown codes such as "^x".
INSTANTIATE_TEST_SUITE_P(Cases, InvalidCaret, testing::Values("^", "a^", "^x", "^j", "^&"));

TEST(Find, MatchesAcrossRunsWithDifferentFormatting) {
    // "cat" spans a bold run "ca" and an italic run "t".
    const auto document = documentFromBody(
        R"(<w:p><w:r><w:t xml:space="preserve">the </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>ca</w:t></w:r>)"
        R"(<w:r><w:rPr><w:i/></w:rPr><w:t>t</w:t></w:r><w:r><w:t xml:space="preserve"> sat</w:t></w:r></w:p>)");
    EXPECT_EQ(document->findFirst(document->content(), "cat"), (Span{4, 7}));
    EXPECT_EQ(document->replaceAll(document->content(), "cat", ""), 1);
    EXPECT_EQ(visibleText(*document), "the  sat|");
    // Runs emptied by the replacement are removed with their properties, so no bold remains.
    EXPECT_FALSE(document->mainXml().select_node("//w:b"));
}

TEST(Find, ObjectsAreNeverMatchedExceptByTheGraphicCode) {
    // The story is "a", the drawing, then "b", so the drawing takes position 1.
    const auto document =
        documentFromBody(R"(<w:p><w:r><w:t>a</w:t><w:drawing/><w:t>b</w:t></w:r></w:p>)");
    // ^? matches any character but not an object, while ^g matches the drawing, giving {0, 3}.
    EXPECT_FALSE(document->findFirst(document->content(), "a^?b"));
    EXPECT_EQ(document->findFirst(document->content(), "a^gb"), (Span{0, 3}));
}

TEST(Find, ParagraphMarkCodeJoinsParagraphs) {
    const auto document = documentOfParagraphs({"one", "two"});
    // ^p matches the mark after "one", so the two paragraphs merge.
    EXPECT_EQ(document->replaceAll(document->content(), "e^p", "E"), 1);
    EXPECT_EQ(visibleText(*document), "onEtwo|");
}

TEST(Find, SearchStopsAtTheEndOfItsRange) {
    const auto document = documentOfParagraphs({"x x x"});
    // The range {0, 3} holds "x x", so the third x, at 4, is untouched.
    EXPECT_EQ(document->replaceAll({0, 3}, "x", ""), 2);
    EXPECT_EQ(visibleText(*document), "  x|");
}

TEST(Find, ReplacementTextTakesTheFormattingOfTheMatch) {
    const auto document =
        documentFromBody(R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>big cat</w:t></w:r></w:p>)");
    // Caret codes expand in the replacement too: ^t becomes a tab, and the text stays in the
    // single bold run.
    EXPECT_EQ(document->replaceAll(document->content(), "cat", "dog^tend"), 1);
    EXPECT_EQ(visibleText(*document), "big dog\tend|");
    EXPECT_EQ(document->mainXml().select_nodes("//w:r").size(), 1u);
}

TEST(Find, BackwardGivesTheLastMatch) {
    const auto document = documentOfParagraphs({"ab ab ab"});
    FindOptions options;
    options.forward = false;
    // With forward set to false, the matches at 0, 3 and 6 yield {6, 8} first.
    EXPECT_EQ(document->findFirst(document->content(), "ab", options), (Span{6, 8}));
}

} // namespace
