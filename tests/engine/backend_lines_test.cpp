#include "backend_documents.h"

namespace {

using enginetest::BackendDocuments;

struct LinesCase {
    const char* name;
    QStringList paragraphs;
    QStringList expected;
};

class DuplicateLines : public BackendDocuments, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(DuplicateLines, TextFile) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(clean(writeText("in.txt", c.paragraphs), true), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

TEST_P(DuplicateLines, DocxFile) {
    const LinesCase& c = GetParam();
    std::vector<wordproc::test::Paragraph> paragraphs;
    for (const QString& text : c.paragraphs)
        paragraphs.push_back({text});
    EXPECT_EQ(clean(writeDocx("in.docx", paragraphs), true), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateLines,
    ::testing::Values(
        LinesCase{"LaterCopyRemoved", {"A", "B", "A", "C"}, {"A", "B", "C"}},
        LinesCase{"BlankEndsTheScan", {"A", "B", "", "A"}, {"A", "B", "", "A"}},
        LinesCase{"LastOfABlockLooksAcrossTheBlank",
                  {"A", "B", "", "A", "B", "C"},
                  {"A", "B", "", "A", "C"}},
        LinesCase{"BlanksAreThinned", {"A", "", "", "A"}, {"A", "", "A"}},
        LinesCase{"RemovalCountLimit", {"A", "B", "A", "B", "A", "B"}, {"A", "B", "B"}},
        LinesCase{"DuplicateIsTheLastParagraph", {"A", "B", "A"}, {"A", "B"}},
        LinesCase{"SpacesOnlyIsBlank", {"A", "B", "   ", "A"}, {"A", "B", "   ", "A"}},
        LinesCase{"TabOnlyIsNotBlank", {"A", "B", "\t", "A"}, {"A", "B", "\t"}},
        LinesCase{"SpaceCaseAndTabMakeLinesDifferent",
                  {"A", "A ", "a", "A\t", " A"},
                  {"A", "A ", "a", "A\t", " A"}},
        LinesCase{"OneParagraphIsLeftAlone", {"A"}, {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendDocuments, FormattingDoesNotMakeLinesDifferent) {
    const QString path = writeDocx("bold.docx", {{"Same"}, {"Same", true}, {"Other", true}});
    EXPECT_EQ(clean(path, true), QStringList({"Same", "Other"}));
}

} // namespace
