/*
 * Tests of the lines mode on real backend documents, where a later paragraph equal to an earlier
 * one is removed within the limits the cases spell out. A parameterized table runs each list of
 * paragraphs as both a .txt and a .docx. Fixture tests build .docx bodies by hand to cover table
 * cells, tracked changes, embedded objects, fields that span paragraphs, and run formatting. Each
 * test checks the paragraphs that are left. Several also inspect the document model or confirm
 * that no error was reported.
 */
#include "automation/variant.h"
#include "backend_documents.h"

#include <map>

namespace {

using enginetest::BackendDocuments;
using wordproc::test::equationParagraphXml;
using wordproc::test::pictureParagraphXml;

// One table row: name becomes the test name's suffix, paragraphs is the input in order and
// expected is what the lines mode must leave.
struct LinesCase {
    const char* name;
    QStringList paragraphs;
    QStringList expected;
};

// Each LinesCase runs once per file format, so both readers must give the same result.
class DuplicateLines : public BackendDocuments, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(DuplicateLines, TextFile) {
    const LinesCase& c = GetParam();
    // true selects the lines mode; an empty reportedLabels means the run showed no error report.
    EXPECT_EQ(clean(writeText("in.txt", c.paragraphs), true), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

TEST_P(DuplicateLines, DocxFile) {
    const LinesCase& c = GetParam();
    std::vector<wordproc::test::Paragraph> paragraphs;
    // Each text becomes a Paragraph with only its text set, so the .docx holds the same content as
    // the .txt.
    for (const QString& text : c.paragraphs)
        paragraphs.push_back({text});
    EXPECT_EQ(clean(writeDocx("in.docx", paragraphs), true), c.expected);
    EXPECT_EQ(reportedLabels(), QStringList());
}

// Worked cases: in RemovalCountLimit, A B A B A B leaves A B B, so not every later copy goes. A
// blank between A and its copy keeps the copy, yet the last line of a block is still matched
// across it. Spaces-only counts as blank but a lone tab does not, so the tab case loses its final
// A. Leading or trailing spaces, tabs and case make lines different.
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

// Wraps the text in a one-run paragraph; the text goes in as is, so callers pass plain letters.
QString paragraph(const QString& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A copy that cannot be removed (the paragraph of an empty cell) stays, does not count and
// the scan goes on past it.
TEST_F(BackendDocuments, EmptyCellsDoNotStopTheRun) {
    // Body: a one-row table of two empty cells, then Xray, Yankee, Xray, Yankee as plain
    // paragraphs.
    const QString path = writeDocxParts(
        "cells.docx",
        wordproc::test::DocxParts{
            .body = R"(<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>)" +
                    paragraph("Xray") + paragraph("Yankee") + paragraph("Xray") +
                    paragraph("Yankee")});
    // The "\a" characters are cell marks left by splitting on "\r". One Xray and one Yankee
    // remain, so the later pair was removed even though the equal empty cells came first.
    EXPECT_EQ(clean(path, true), QStringList({"", "\a", "\aXray", "Yankee"}));
    EXPECT_EQ(reportedLabels(), QStringList());
}

// Emptied cells compare equal to each other but cannot be removed again: each cell that lost
// its text counts once, by both paths, and the paragraphs are still all there.
TEST_F(BackendDocuments, RepeatedCellTextsCountEachCellOnce) {
    // "a" appears seven times, "b" three and "c" twice, so 6 + 2 + 1 = 9 cells hold a later copy,
    // which is the 9 the counts expect.
    const QStringList texts = {"a", "b", "a", "c", "a", "a", "b", "a", "c", "a", "a", "b"};
    QString rows;
    for (qsizetype cell = 0; cell < texts.size(); ++cell) {
        // A row opens before cells 0, 3, 6 and 9 and closes after cells 2, 5, 8 and 11, giving
        // four rows of three.
        rows += (cell % 3 == 0 ? "<w:tr>" : "") +
                QString("<w:tc>%1</w:tc>").arg(paragraph(texts[cell]));
        rows += cell % 3 == 2 ? "</w:tr>" : "";
    }
    const QString path = writeDocxParts(
        "cells.docx", wordproc::test::DocxParts{.body = "<w:tbl>" + rows + "</w:tbl><w:p/>"});
    // Both removal paths must give the same counts and the same text for the same file.
    for (const engine::RemovalPath removalPath :
         {engine::RemovalPath::Fastest, engine::RemovalPath::StepByStep}) {
        const automation::Object copy = cleanCopy(path, true, removalPath);
        const wordproc::Document& model = modelOf(copy);
        const wordproc::RemovalCounts counts = model.removalCounts();
        EXPECT_EQ(counts.paragraphs, 9);
        EXPECT_EQ(counts.emptied, 9);
        EXPECT_EQ(model.paragraphCount(), 13);
        // Each cell ends in "\r\a": cells one, two and four keep a, b and c, while cell three and
        // all eight later cells are emptied (1 + 8 = 9). The final "\r" belongs to the trailing
        // paragraph.
        EXPECT_EQ(copy.get("Content").toObject().get("Text").toText(),
                  "a\r\ab\r\a\r\ac\r\a" + QString("\r\a").repeated(8) + "\r");
    }
    EXPECT_EQ(reportedLabels(), QStringList());
}

// A paragraph whose text is all a tracked deletion or move reads as blank but is never
// removed: rejecting the changes must still bring its content back.
TEST_F(BackendDocuments, TrackedContentIsNotThinnedAway) {
    // One paragraph whose only run is a tracked deletion, and one whose only run is the source of
    // a tracked move.
    const QString tracked =
        R"(<w:p><w:del w:id="1" w:author="A" w:date="2024-01-01T00:00:00Z"><w:r><w:delText>gone</w:delText></w:r></w:del></w:p>)"
        R"(<w:p><w:moveFrom w:id="2" w:author="A" w:date="2024-01-01T00:00:00Z"><w:r><w:t>moved</w:t></w:r></w:moveFrom></w:p>)";
    const QString path =
        writeDocxParts("tracked.docx", wordproc::test::DocxParts{.body = paragraph("A") + "<w:p/>" +
                                                                         tracked + paragraph("B")});
    const automation::Object copy = cleanCopy(path, true);
    const wordproc::Document& model = modelOf(copy);
    // Five paragraph marks: A, the empty paragraph, both tracked paragraphs reading as empty, then
    // B; neither tracked paragraph was thinned.
    EXPECT_EQ(model.text(model.content()), "A\r\r\r\rB\r");
    // A pugixml node result converts to false when nothing matches, so these assert that the
    // deleted and moved runs are still in the XML.
    EXPECT_TRUE(model.mainXml().select_node("//w:del/w:r/w:delText[.='gone']"));
    EXPECT_TRUE(model.mainXml().select_node("//w:moveFrom/w:r/w:t[.='moved']"));
}

// An anchored drawing whose text box holds one paragraph of the given UTF-8 text.
QString textBox(const char* text) {
    return QStringLiteral(R"(<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>)"
                          R"(<wps:txbx><w:txbxContent>%1</w:txbxContent></wps:txbx></wps:wsp>)"
                          R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)")
        .arg(paragraph(QString::fromUtf8(text)));
}

// Objects make lines equal only when what they hold is the same.
TEST_F(BackendDocuments, ObjectsAreComparedByWhatTheyHold) {
    // rIdD has the same bytes as rIdA under another id, so "the same picture again" tests
    // comparison by content rather than by id.
    const std::map<QString, QByteArray> images = {{"rIdA", "first image"},
                                                  {"rIdB", "second image"},
                                                  {"rIdC", "third image"},
                                                  {"rIdD", "first image"}};
    // paragraphsLeft is the number of paragraphs that clean must return for each body.
    const struct {
        const char* name;
        QString body;
        int paragraphsLeft;
    } cases[] = {
        {"different pictures",
         pictureParagraphXml("rIdA", 1) + pictureParagraphXml("rIdB", 2) +
             pictureParagraphXml("rIdC", 3),
         3},
        {"the same picture again",
         pictureParagraphXml("rIdA", 1) + pictureParagraphXml("rIdD", 2) +
             pictureParagraphXml("rIdA", 3),
         1},
        {"different equations",
         equationParagraphXml("x=1") + equationParagraphXml("y=2") +
             equationParagraphXml("E=mc\xc2\xb2"),
         3},
        {"equal equations", equationParagraphXml("x=1") + equationParagraphXml("x=1"), 1},
        {"different text boxes", textBox("left") + textBox("right"), 2},
        {"equal text boxes", textBox("same") + textBox("same"), 1},
    };
    // Each case overwrites objects.docx, and SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDocxParts(
            "objects.docx", wordproc::test::DocxParts{.body = c.body, .images = images});
        EXPECT_EQ(clean(path, true).size(), c.paragraphsLeft);
    }
    EXPECT_EQ(reportedLabels(), QStringList());
}

// The fields' characters and codes in document order: "[" begin, "C" code, "|" separator,
// "]" end.
QString fieldStructure(const wordproc::Document& model) {
    // Each fldChar maps by its fldCharType, and instrText has no such attribute, so it falls
    // through to "C". One whole field with one code run reads "[C|]".
    QString result;
    for (const pugi::xpath_node& node :
         model.mainXml().select_nodes("//*[self::w:fldChar or self::w:instrText]")) {
        const QString type = node.node().attribute("w:fldCharType").value();
        result += type == "begin" ? "[" : type == "separate" ? "|" : type == "end" ? "]" : "C";
    }
    return result;
}

// Removing a duplicate or a thinned blank paragraph that holds part of a field spanning
// paragraphs leaves the field whole.
TEST_F(BackendDocuments, FieldsSpanningParagraphsStayWhole) {
    // A TOC field up to its separator; each case puts its end in a later paragraph.
    const QString begin =
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText xml:space="preserve"> TOC \o "1-3" </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)";
    const QString end = R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    const QString chapter = "<w:r><w:t>Chapter</w:t></w:r>";
    // The cases remove, in turn, the duplicate "Chapter" paragraph that holds the field end, the
    // first copy's paragraph that holds the begin, and a blank paragraph that sits between the
    // begin and the end.
    const struct {
        const char* name;
        QString body;
        const char* text;
    } cases[] = {
        {"duplicate holding the end",
         "<w:p>" + begin + chapter + "</w:p><w:p>" + chapter + end + "</w:p>" + paragraph("After"),
         "Chapter\rAfter\r"},
        {"duplicate holding the begin",
         paragraph("Chapter") + "<w:p>" + begin + chapter +
             "</w:p><w:p><w:r><w:t>Next</w:t></w:r>" + end + "</w:p>",
         "Chapter\rNext\r"},
        {"thinned blank holding the end",
         "<w:p>" + begin + chapter + "</w:p><w:p/><w:p>" + end + "</w:p>" + paragraph("After"),
         "Chapter\r\rAfter\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const automation::Object copy = cleanCopy(
            writeDocxParts("field.docx", wordproc::test::DocxParts{.body = c.body}), true);
        const wordproc::Document& model = modelOf(copy);
        EXPECT_EQ(model.text(model.content()), c.text);
        // Exactly one begin, code, separator and end must survive, in order, whichever paragraph
        // went.
        EXPECT_EQ(fieldStructure(model), "[C|]");
        EXPECT_TRUE(model.mainXml().select_node("//w:instrText[.=' TOC \\o \"1-3\" ']"));
    }
}

TEST_F(BackendDocuments, FormattingDoesNotMakeLinesDifferent) {
    // The second paragraph differs from the first only by the bold flag, so it is removed as a
    // copy of "Same", while "Other" stays.
    const QString path = writeDocx("bold.docx", {{"Same"}, {"Same", true}, {"Other", true}});
    EXPECT_EQ(clean(path, true), QStringList({"Same", "Other"}));
}

} // namespace
