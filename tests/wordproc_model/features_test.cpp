// Frames, floating tables and editing restrictions.

#include "automation/error.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// The two frame settings differ only in width, so paragraphs using them belong to different
// frames.
const char* const framed = R"(<w:pPr><w:framePr w:w="2000" w:hAnchor="page"/></w:pPr>)";
const char* const otherFrame = R"(<w:pPr><w:framePr w:w="3000" w:hAnchor="page"/></w:pPr>)";

// arg puts pPr into %1 and the text into %2. An empty pPr gives a plain paragraph.
QString paragraph(const char* pPr, const char* text) {
    return QStringLiteral("<w:p>%1<w:r><w:t>%2</w:t></w:r></w:p>").arg(pPr, text);
}

TEST(Frames, AdjacentParagraphsWithEqualPropertiesFormOneFrame) {
    // The story is "a|b|c|d|e|", two characters per paragraph. a and b share a frame, c has
    // another width, d has none, and e is framed again after the gap.
    const auto document =
        documentFromBody(paragraph(framed, "a") + paragraph(framed, "b") +
                         paragraph(otherFrame, "c") + paragraph("", "d") + paragraph(framed, "e"));
    ASSERT_EQ(document->frameCount(), 3);
    EXPECT_EQ(document->frameSpan(0), (Span{0, 4}));
    EXPECT_EQ(document->frameSpan(1), (Span{4, 6}));
    EXPECT_EQ(document->frameSpan(2), (Span{8, 10}));
    // An index past the last frame throws automation::Error.
    EXPECT_THROW(document->frameSpan(3), automation::Error);
}

// Frames are grouped once and kept up to date: deleting one leaves the others as they were,
// and an edit that brings two equal frames together makes them one.
TEST(Frames, TheFramesLeftAfterADeletionOrAnEditAreTheRightOnes) {
    // The frames are a {0, 2}, c {4, 6} and e {8, 10}, with b and d keeping them apart.
    const auto document =
        documentFromBody(paragraph(framed, "a") + paragraph("", "b") + paragraph(otherFrame, "c") +
                         paragraph("", "d") + paragraph(framed, "e"));
    ASSERT_EQ(document->frameCount(), 3);
    // Removes the frame around "c". Its text stays, so later offsets do not move.
    document->deleteFrame(1);
    ASSERT_EQ(document->frameCount(), 2);
    EXPECT_EQ(document->frameSpan(0), (Span{0, 2}));
    EXPECT_EQ(document->frameSpan(1), (Span{8, 10}));
    document->erase({2, 8}); // b, c and d go: a and e are now adjacent
    EXPECT_EQ(visibleText(*document), "a|e|");
    // Equal frame properties on paragraphs that are now adjacent are grouped into one frame
    // covering {0, 4}.
    ASSERT_EQ(document->frameCount(), 1);
    EXPECT_EQ(document->frameSpan(0), (Span{0, 4}));
}

TEST(Frames, DeletingAFrameKeepsItsText) {
    const auto document =
        documentFromBody(paragraph(framed, "a") + paragraph(framed, "b") + paragraph("", "c"));
    // Both paragraphs of frame 0 lose their framePr, the text is untouched, and the document
    // counts as changed.
    document->deleteFrame(0);
    EXPECT_EQ(document->frameCount(), 0);
    EXPECT_EQ(visibleText(*document), "a|b|c|");
    EXPECT_FALSE(document->mainXml().select_node("//w:framePr"));
    EXPECT_FALSE(document->isSaved());
}

TEST(Frames, DeletingTheParagraphBetweenTwoEqualFramesJoinsThem) {
    const auto document = documentFromBody(paragraph(framed, "a") + paragraph("", "b") +
                                           paragraph(framed, "c") + paragraph("", "d"));
    // a and c have equal frames, but b lies between them.
    EXPECT_EQ(document->frameCount(), 2);
    document->erase(document->paragraph(1));
    EXPECT_EQ(document->frameCount(), 1);
}

TEST(Tables, FloatingTableBecomesInline) {
    // tblpPr makes the table float. The cell's paragraph has its own framePr, so frameSpan(0) lies
    // inside the table.
    const auto document = documentFromBody(
        R"(<w:tbl><w:tblPr><w:tblpPr w:leftFromText="180" w:tblpY="1"/><w:tblW w:w="0"/></w:tblPr>)"
        R"(<w:tr><w:tc><w:p><w:pPr><w:framePr w:w="100"/></w:pPr><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    const Span frame = document->frameSpan(0);
    ASSERT_TRUE(document->isInTable(frame.start));
    // Only tblpPr is removed, and other table properties such as tblW stay.
    document->makeTableInline(frame.start);
    EXPECT_FALSE(document->mainXml().select_node("//w:tblpPr"));
    EXPECT_TRUE(document->mainXml().select_node("//w:tblW"));
    // The last position is the final body paragraph's mark, outside any table, so this throws.
    EXPECT_THROW(document->makeTableInline(document->storyLength() - 1), automation::Error);
}

struct ProtectionCase {
    const char* name;
    const char* settings;
    int type;
    // Expected type after unprotect. -2 marks that unprotect is expected to throw.
    int typeAfterUnprotect; // -2: unprotect raises
};

// Type values are -1 none, 0 tracked changes, 1 comments, 2 forms and 3 read-only. Enforcement
// "1", "true" and "on" all enforce, while "0" leaves the document unprotected.
const ProtectionCase protectionCases[] = {
    {"None", "<w:zoom w:percent=\"100\"/>", -1, -1},
    {"NotEnforced", R"(<w:documentProtection w:edit="readOnly" w:enforcement="0"/>)", -1, -1},
    {"ReadOnly", R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)", 3, -1},
    {"Revisions", R"(<w:documentProtection w:edit="trackedChanges" w:enforcement="true"/>)", 0, -1},
    {"Comments", R"(<w:documentProtection w:edit="comments" w:enforcement="on"/>)", 1, -1},
    {"Forms", R"(<w:documentProtection w:edit="forms" w:enforcement="1"/>)", 2, -1},
    {"Password",
     R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:hashValue="abc=" w:saltValue="x="/>)",
     3, -2},
};

class Protection : public testing::TestWithParam<ProtectionCase> {};

// The settings may bind the main namespace to any prefix.
TEST_P(Protection, ReadAndLiftedWithoutPassword) {
    for (const QByteArray prefix : {"w", "wx"}) {
        SCOPED_TRACE(prefix.toStdString());
        const auto document = documentFromBody("<w:p/>", GetParam().settings, prefix);
        EXPECT_EQ(document->protectionType(), GetParam().type);
        // With a password hash, unprotect must refuse and leave the protection as it was.
        if (GetParam().typeAfterUnprotect == -2) {
            EXPECT_THROW(document->unprotect(), automation::Error);
            EXPECT_EQ(document->protectionType(), GetParam().type);
        } else {
            document->unprotect();
            EXPECT_EQ(document->protectionType(), GetParam().typeAfterUnprotect);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Protection, testing::ValuesIn(protectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
