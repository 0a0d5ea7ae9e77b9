/*
 * Tests of the words mode, where each later whole-word occurrence of a word already seen is
 * removed, leaving the spaces and punctuation around it. A parameterized table of plain-text
 * inputs pins down several rules: which characters are parts of a word, which separators are
 * searched, case folding, and how characters beyond sixteen bits, joined emoji and special spaces
 * stay whole. Two fixture tests check that content controls and simple fields keep their container
 * when their text goes. They also check that a word the search rejects is reported while the walk
 * carries on.
 */
#include "backend_documents.h"

namespace {

using enginetest::BackendDocuments;

// One row: name is the test name's suffix, paragraphs the input lines and expected what must be
// left.
struct WordsCase {
    const char* name;
    QStringList paragraphs;
    QStringList expected;
};

class DuplicateWords : public BackendDocuments, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(DuplicateWords, RemovesLaterWholeWordOccurrences) {
    const WordsCase& c = GetParam();
    // false selects the words mode; the .txt holds one line per paragraph.
    EXPECT_EQ(clean(writeText("in.txt", c.paragraphs), false), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

// Worked cases: "the cat and the dog" loses its second "the" but keeps both spaces, giving "and
// dog". Commas and full stops stay, while "why? why?" loses the whole second "why?" and "a; b; c"
// loses its second ";".
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateWords,
    ::testing::Values(WordsCase{"SpacesAroundStay", {"the cat and the dog"}, {"the cat and  dog"}},
                      WordsCase{"WholeWordsOnly", {"cat category cat"}, {"cat category "}},
                      WordsCase{"DigitsQualify", {"3 apples 3 pears"}, {"3 apples  pears"}},
                      WordsCase{"CommasAreNeverSearched", {"a, b, a, c."}, {"a, b, , c."}},
                      WordsCase{"FullStopsAreNeverSearched", {"End. End."}, {"End. ."}},
                      WordsCase{"QuestionMarksAreSearched", {"why? why?"}, {"why? "}},
                      WordsCase{"SemicolonsAreSearched", {"a; b; c"}, {"a; b c"}},
                      WordsCase{"CaseIsIgnoredByDefault", {"Cat sat cat"}, {"Cat sat "}},
                      WordsCase{"LaterParagraphsToo", {"dog cat", "cat dog"}, {"dog cat", " "}},
                      WordsCase{"OneWordIsLeftAlone", {"alone"}, {"alone"}},
                      // What the reader sees as one character is never split.
                      WordsCase{"CharactersBeyondSixteenBitsStayWhole",
                                {"I like \U0001F600 and \U0001F603 today"},
                                {"I like \U0001F600 and \U0001F603 today"}},
                      WordsCase{"WordsBeyondSixteenBitsStayWhole",
                                {"\U00020000\U00020001 and \U00020002"},
                                {"\U00020000\U00020001 and \U00020002"}},
                      WordsCase{"JoinedEmojiStayWhole",
                                {"\U0001F468\u200D\U0001F469\u200D\U0001F467 and "
                                 "\U0001F469\u200D\U0001F4BB"},
                                {"\U0001F468\u200D\U0001F469\u200D\U0001F467 and "
                                 "\U0001F469\u200D\U0001F4BB"}},
                      WordsCase{"RepeatedEmojiGoWhole",
                                {"\U0001F600 \U0001F603 \U0001F600"},
                                {"\U0001F600 \U0001F603 "}},
                      // Space separators are spaces; joiners and soft hyphens hold a word.
                      WordsCase{"NonBreakingSpaceStays",
                                {"Mrs\u00A0Jones met Mrs\u00A0Smith"},
                                {"Mrs\u00A0Jones met \u00A0Smith"}},
                      WordsCase{"ZeroWidthSpaceStays",
                                {"\u0E44\u0E17\u0E22\u200B\u0E14\u0E35\u200B\u0E44\u0E17\u0E22"},
                                {"\u0E44\u0E17\u0E22\u200B\u0E14\u0E35\u200B"}},
                      WordsCase{"ZeroWidthNonJoinerHoldsTheWord",
                                {"\u0645\u06CC\u200C\u0631\u0648\u06CC \u0648 "
                                 "\u0645\u06CC\u200C\u0622\u06CC\u06CC"},
                                {"\u0645\u06CC\u200C\u0631\u0648\u06CC \u0648 "
                                 "\u0645\u06CC\u200C\u0622\u06CC\u06CC"}},
                      WordsCase{"SoftHyphenHoldsTheWord",
                                {"re\u00ADcover cover re\u00ADcover"},
                                {"re\u00ADcover cover "}}),
    [](const auto& info) { return std::string(info.param.name); });

// A later occurrence that is a container's whole text leaves the container, empty.
TEST_F(BackendDocuments, ContentControlsAndSimpleFieldsStayWhenTheirWordGoes) {
    // A tagged content control whose content is the single run "X".
    const QString checkBox =
        R"(<w:sdt><w:sdtPr><w:tag w:val="box"/></w:sdtPr><w:sdtContent><w:r><w:t>X</w:t></w:r></w:sdtContent></w:sdt>)";
    // A simple MERGEFIELD field whose shown result is "Ann".
    const QString field =
        R"(<w:fldSimple w:instr=" MERGEFIELD FirstName "><w:r><w:t>Ann</w:t></w:r></w:fldSimple>)";
    const QString spaced = R"(<w:r><w:t xml:space="preserve"> and </w:t></w:r>)";
    const QString path = writeDocxParts(
        "containers.docx",
        wordproc::test::DocxParts{.body = "<w:p>" + checkBox + spaced + checkBox + "</w:p><w:p>" +
                                          field + spaced + field + "</w:p>"});
    const automation::Object copy = cleanCopy(path, false);
    const wordproc::Document& model = modelOf(copy);
    // In the second paragraph, "and" is also a repeat of the first paragraph's, so "Ann and Ann"
    // becomes "Ann  ".
    EXPECT_EQ(model.text(model.content()), "X and \rAnn  \r");
    // Both tagged content controls and both fields are still present after their text went.
    EXPECT_EQ(model.mainXml().select_nodes("//w:sdt[w:sdtPr/w:tag]/w:sdtContent").size(), 2u);
    EXPECT_EQ(
        model.mainXml().select_nodes("//w:fldSimple[@w:instr=' MERGEFIELD FirstName ']").size(),
        2u);
}

TEST_F(BackendDocuments, ACaretWordIsReportedAndTheWalkGoesOn) {
    // The "^" word is reported rather than searched, and the later "x" and "y" still go, giving "x
    // ^ y  ".
    EXPECT_EQ(clean(writeText("caret.txt", {"x ^ y x y"}), false), QStringList{"x ^ y  "});
    // There is exactly one error report, and its label is the text reportedLabels takes after "at
    // line ".
    EXPECT_EQ(reportedLabels(), QStringList{"198"});
    EXPECT_TRUE(dialogs.messages().at(0).startsWith(
        "The Find What text contains an invalid special character.\r\n"));
}

} // namespace
