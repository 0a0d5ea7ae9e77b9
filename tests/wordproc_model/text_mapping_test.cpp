// What text the story shows for each kind of content.

#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// `name` becomes the suffix of the test instance's name, so each must be unique and usable as an
// identifier; `body` is the XML of a document body.
struct MappingCase {
    const char* name;
    const char* body;
    const char* expected; // CR as "|", cell mark as "#", object as "@"
};

// Each body is read into a document and its story text must equal `expected`: deleted and
// moved-from text is absent, a field shows only its result, hyperlinks, bookmarks, content
// controls, smart tags and custom XML give just their runs, a picture or equation is one object
// character, and a text box adds nothing to this story. `ParagraphsAreIndexedInStoryOrder` reads
// entry 11 as the "Table" case, so inserting or reordering entries before it breaks that test.
const MappingCase mappingCases[] = {
    {"SplitRuns",
     R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Hel</w:t></w:r><w:r><w:t>lo</w:t></w:r></w:p>)",
     "Hello|"},
    {"EmptyParagraph", "<w:p/>", "|"},
    {"TabBreaks",
     R"(<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:br w:type="page"/><w:cr/></w:r></w:p>)",
     "a\tb\vc\f\v|"},
    {"Hyphens", R"(<w:p><w:r><w:t>x</w:t><w:noBreakHyphen/><w:softHyphen/></w:r></w:p>)",
     "x\x1e\x1f|"},
    {"TrackedChanges",
     R"(<w:p><w:r><w:t>keep </w:t></w:r><w:del w:id="1"><w:r><w:delText>gone</w:delText></w:r></w:del>)"
     R"(<w:ins w:id="2"><w:r><w:t>new</w:t></w:r></w:ins><w:moveFrom w:id="3"><w:r><w:t>old</w:t></w:r></w:moveFrom>)"
     R"(<w:moveTo w:id="4"><w:r><w:t>!</w:t></w:r></w:moveTo></w:p>)",
     "keep new!|"},
    {"ComplexField",
     R"(<w:p><w:r><w:t>p</w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>)"
     R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
     "p7|"},
    {"NestedFieldCode",
     R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>IF </w:instrText><w:fldChar w:fldCharType="begin"/>)"
     R"(<w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>1</w:t><w:fldChar w:fldCharType="end"/>)"
     R"(<w:instrText> = 1 "a"</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>a</w:t><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
     "a|"},
    {"SimpleField",
     R"(<w:p><w:fldSimple w:instr="DATE"><w:r><w:t>today</w:t></w:r></w:fldSimple></w:p>)",
     "today|"},
    {"FieldCodeAcrossParagraphs",
     R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>TOC</w:instrText></w:r></w:p>)"
     R"(<w:p><w:r><w:instrText>\o</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>entry</w:t></w:r></w:p>)"
     R"(<w:p><w:r><w:t>more</w:t><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
     "|entry|more|"},
    {"TransparentContainers",
     R"(<w:p><w:hyperlink r:id="rId9"><w:r><w:t>link</w:t></w:r></w:hyperlink><w:bookmarkStart w:id="0" w:name="b"/>)"
     R"(<w:sdt><w:sdtPr><w:alias w:val="x"/></w:sdtPr><w:sdtContent><w:r><w:t>cc</w:t></w:r></w:sdtContent></w:sdt>)"
     R"(<w:smartTag w:element="place"><w:r><w:t>st</w:t></w:r></w:smartTag><w:bookmarkEnd w:id="0"/>)"
     R"(<w:customXml w:element="c"><w:r><w:t>cx</w:t></w:r></w:customXml></w:p>)",
     "linkccstcx|"},
    {"BlockContentControl",
     R"(<w:sdt><w:sdtContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:sdtContent></w:sdt><w:p/>)",
     "in||"},
    {"Table",
     R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>)"
     R"(<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>)",
     "a|b|#|#|"},
    {"NestedTable",
     R"(<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
     R"(<w:p><w:r><w:t>out</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)",
     "in|#out|#|"},
    {"InlinePicture",
     R"(<w:p><w:r><w:t>x</w:t></w:r><w:r><w:drawing><wp:inline><a:graphic/></wp:inline></w:drawing></w:r><w:r><w:t>y</w:t></w:r></w:p>)",
     "x@y|"},
    {"TextBoxAndFallback",
     R"(<w:p><w:r><w:t>a</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor>)"
     R"(<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>)"
     R"(</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>)"
     R"(<mc:Fallback><w:pict><w:t>fallback</w:t></w:pict></mc:Fallback></mc:AlternateContent></w:r><w:r><w:t>b</w:t></w:r></w:p>)",
     "a@b|"},
    {"ParagraphLevelAlternateContentIndented",
     "<w:p>\n  <mc:AlternateContent>\n    <mc:Choice Requires=\"w14\">\n      "
     "<w:r><w:t>hello</w:t></w:r>\n"
     "    </mc:Choice>\n    <mc:Fallback><w:r><w:t>old</w:t></w:r></mc:Fallback>\n  "
     "</mc:AlternateContent>\n</w:p>",
     "hello|"},
    {"Symbol", R"(<w:p><w:r><w:sym w:font="Wingdings" w:char="F04A"/></w:r></w:p>)",
     "\xef\x81\x8a|"},
    {"FootnoteReference",
     R"(<w:p><w:r><w:t>n</w:t></w:r><w:r><w:footnoteReference w:id="1"/></w:r></w:p>)", "n\x02|"},
    {"Equation", R"(<w:p><m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></w:p>)", "@|"},
    {"SectionBreakParagraph",
     R"(<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>s1</w:t></w:r></w:p><w:p/><w:sectPr/>)", "s1||"},
    {"BodyEndingInARangeMark", R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:bookmarkEnd w:id="0"/>)",
     "a|"},
    {"BodyEndingInAnImportedChunk",
     R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:altChunk r:id="rId9"/><w:sectPr/>)", "a|"},
};

class TextMapping : public testing::TestWithParam<MappingCase> {};

// The same with the main namespace bound to another prefix, as other programs may write it.
TEST_P(TextMapping, StoryTextFollowsTheWordProcessor) {
    // `visibleText` already writes CR as "|" and the cell mark as "#", so only "@" has to become
    // the placeholder character.
    QString expected = QString::fromUtf8(GetParam().expected);
    expected.replace(u'@', QChar(objectPlaceholder));
    // `SCOPED_TRACE` labels any failure with the prefix that caused it.
    for (const QByteArray prefix : {"w", "wx"}) {
        SCOPED_TRACE(prefix.toStdString());
        const auto document = documentFromBody(QString::fromUtf8(GetParam().body), {}, prefix);
        EXPECT_EQ(visibleText(*document), expected);
    }
}

// Each instance is named after its case's `name`.
INSTANTIATE_TEST_SUITE_P(Cases, TextMapping, testing::ValuesIn(mappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The "Table" case reads "a|b|#|#|": paragraphs "a|" at 0 to 2, "b|#" at 2 to 5, "|#" at 5 to 7
// and "|" at 7 to 8. Position 6 is in paragraph 2, the story length 8 gives index 4, one past the
// last paragraph, and only the final paragraph, starting at 7, lies outside the table.
TEST(TextMapping, ParagraphsAreIndexedInStoryOrder) {
    const auto document = documentFromBody(QString::fromUtf8(mappingCases[11].body));
    ASSERT_EQ(document->paragraphCount(), 4);
    EXPECT_EQ(visible(document->text(document->paragraph(1))), "b|#");
    EXPECT_EQ(document->paragraph(2), (Span{5, 7}));
    EXPECT_EQ(document->paragraphIndexAt(6), 2);
    EXPECT_EQ(document->paragraphIndexAt(document->storyLength()), 4);
    EXPECT_TRUE(document->isInTable(5));
    EXPECT_FALSE(document->isInTable(document->paragraph(3).start));
}

// A body whose last block is a table still gets a trailing paragraph after the cell mark, giving
// "|#|", and that last CR lies outside the table.
TEST(TextMapping, BodyEndingInATableGetsAFinalParagraph) {
    const auto document =
        documentFromBody(R"(<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr/>)");
    EXPECT_EQ(visibleText(*document), "|#|");
    EXPECT_FALSE(document->isInTable(document->storyLength() - 1));
}

} // namespace
