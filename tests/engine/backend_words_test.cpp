#include "backend_documents.h"

namespace {

using enginetest::BackendDocuments;

struct WordsCase {
    const char* name;
    QStringList paragraphs;
    QStringList expected;
};

class DuplicateWords : public BackendDocuments, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(DuplicateWords, RemovesLaterWholeWordOccurrences) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(clean(writeText("in.txt", c.paragraphs), false), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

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
                      WordsCase{"OneWordIsLeftAlone", {"alone"}, {"alone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendDocuments, ACaretWordIsReportedAndTheWalkGoesOn) {
    EXPECT_EQ(clean(writeText("caret.txt", {"x ^ y x y"}), false), QStringList{"x ^ y  "});
    EXPECT_EQ(reportedLabels(), QStringList{"198"});
    EXPECT_TRUE(dialogs.messages().at(0).startsWith(
        "The Find What text contains an invalid special character.\r\n"));
}

} // namespace
