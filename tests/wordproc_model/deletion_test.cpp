// Deleting spans: the text that remains, where live spans end up, and what the XML keeps.

#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// "one|two|three|": one 0-4, two 4-8, three 8-14.
struct DeletionCase {
    const char* name;
    // Range erased from the three-paragraph story. The end is exclusive, so {12, 13} covers one
    // letter.
    Span erased;
    // Remaining visible text, with each paragraph mark shown as "|". Its length is also the
    // expected story length.
    const char* expected;
    // In every case a span tracked over exactly the erased range ends up empty at the erase start,
    // e.g. {2, 6} becomes {2, 2}.
    Span after;       // the erased span itself, tracked
    // Shows shifting and collapsing. Erasing {4, 8} moves it 4 back to {8, 9}. Erasing {10, 13}
    // swallows it, so it collapses to {10, 10}.
    Span followingAt; // a tracked span on "three"'s last letter "e" (12-13), afterwards
};

// The final paragraph mark is never erased: {2, 14} and {0, 14} both reach the story's end yet
// leave "on|" and "|". Erasing the final paragraph from its start, as {8, 14}, removes it whole,
// and the mark before it becomes the last one.
const DeletionCase deletionCases[] = {
    {"InsideRun", {1, 2}, "oe|two|three|", {1, 1}, {11, 12}},
    {"WholeMiddleParagraph", {4, 8}, "one|three|", {4, 4}, {8, 9}},
    {"ParagraphMarkOnly", {3, 4}, "onetwo|three|", {3, 3}, {11, 12}},
    {"AcrossParagraphsMerges", {2, 6}, "ono|three|", {2, 2}, {8, 9}},
    {"FinalParagraphGoesWhole", {8, 14}, "one|two|", {8, 8}, {8, 8}},
    {"FinalParagraphTextOnly", {10, 13}, "one|two|th|", {10, 10}, {10, 10}},
    {"FinalMarkIsKeptFromMidParagraph", {2, 14}, "on|", {2, 2}, {2, 2}},
    {"FromParagraphStartToEnd", {4, 14}, "one|", {4, 4}, {4, 4}},
    {"Everything", {0, 14}, "|", {0, 0}, {0, 0}},
    {"EmptySpanChangesNothing", {5, 5}, "one|two|three|", {5, 5}, {12, 13}},
};

class Deletion : public testing::TestWithParam<DeletionCase> {};

// Both spans are tracked before the erase, so the test checks how erase updates spans that already
// exist.
TEST_P(Deletion, RemovesTheSpanAndUpdatesLiveSpans) {
    const auto document = documentOfParagraphs({"one", "two", "three"});
    const auto erased = document->track(GetParam().erased);
    const auto following = document->track({12, 13});
    document->erase(GetParam().erased);
    EXPECT_EQ(visibleText(*document), GetParam().expected);
    EXPECT_EQ(erased->span(), GetParam().after);
    EXPECT_EQ(following->span(), GetParam().followingAt);
    // storyLength counts each paragraph mark as one character, so it must equal the length of the
    // expected string with its "|" included.
    EXPECT_EQ(document->storyLength(), QString(GetParam().expected).size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Deletion, testing::ValuesIn(deletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The story is "a|b|c|", and paragraph 2 is {4, 6}.
TEST(Deletion, AfterDeletingTheFinalParagraphPreviousGivesTheNewLastAndNextNothing) {
    const auto document = documentOfParagraphs({"a", "b", "c"});
    const auto candidate = document->track(document->paragraph(2));
    document->erase(candidate->span());
    // Erasing the last paragraph whole leaves the span empty at 4. That equals the new story
    // length, one past the last remaining mark.
    EXPECT_EQ(candidate->span(), (Span{4, 4}));
    EXPECT_EQ(candidate->start(), document->storyLength());
    // previousParagraph still finds "b" from that end position, so a walk can step back after
    // removing the paragraph it stood on.
    EXPECT_FALSE(document->nextParagraph(candidate->span()));
    const auto previous = document->previousParagraph(candidate->span());
    ASSERT_TRUE(previous);
    EXPECT_EQ(document->text(*previous), "b\r");
    EXPECT_FALSE(document->nextParagraph(*previous));
}

// The story is "A|B|A|C|", and the second "A" is {4, 6}.
TEST(Deletion, AfterDeletingAMiddleParagraphTheWalkGoesOnWhereItStood) {
    const auto document = documentOfParagraphs({"A", "B", "A", "C"});
    const auto candidate = document->track(document->paragraph(2));
    document->erase(candidate->span());
    // The collapsed span {4, 4} is now the start of "C", yet previousParagraph gives "B", the
    // paragraph before the position. nextParagraph from there then reaches "C", so the walk skips
    // nothing.
    const auto back = document->previousParagraph(candidate->span());
    ASSERT_TRUE(back);
    EXPECT_EQ(document->text(*back), "B\r");
    const auto on = document->nextParagraph(*back);
    ASSERT_TRUE(on);
    EXPECT_EQ(document->text(*on), "C\r");
    EXPECT_EQ(document->paragraphCount(), 3);
}

TEST(Deletion, ExpiredLiveSpansAreDropped) {
    const auto document = documentOfParagraphs({"a", "b"});
    // The returned handle is discarded at once, so nothing outside the document keeps this span.
    document->track({0, 1});
    const auto kept = document->track({2, 3});
    // Erases "a|". The kept span moves two back, from {2, 3} to {0, 1}.
    document->erase({0, 2});
    EXPECT_EQ(kept->span(), (Span{0, 1}));
    // Only the kept span is still counted, so expired spans stop counting once an edit has run.
    EXPECT_EQ(document->liveSpanCount(), 1u);
}

// A walk makes a range per paragraph and drops it at once, usually without any edit.
TEST(Deletion, LiveSpansDroppedWithoutEditsDoNotAccumulate) {
    const auto document = documentOfParagraphs({"a", "b"});
    std::vector<std::shared_ptr<LiveSpan>> held;
    for (int i = 0; i < 100; ++i)
        held.push_back(document->track({2, 3}));
    // Tracks and drops 100000 spans with no edit between them.
    for (int i = 0; i < 100000; ++i)
        document->track({0, 1});
    // With 100 held spans the bound is 264, so expired spans must be pruned while tracking, not
    // only at the next erase.
    EXPECT_LE(document->liveSpanCount(), 2 * held.size() + 64);
    // The held spans must still be updated by this erase after all that pruning.
    document->erase({0, 2});
    for (const auto& span : held)
        ASSERT_EQ(span->span(), (Span{0, 1}));
}

// ---------------------------------------------------------------- XML kept by deletion

pugi::xml_node paragraphNode(const Document& document, int index) {
    // "//w:body/w:p" takes only paragraphs that are direct children of the body. Paragraphs inside
    // tables or block content controls are therefore not counted by index.
    return document.mainXml().select_nodes("//w:body/w:p")[index].node();
}

TEST(Deletion, MergedParagraphKeepsTheFirstParagraphsPropertiesAndRunFormatting) {
    // The story is "bold|italic|": "ld" is 2-3, the mark is 4 and "it" is 5-6.
    const auto document = documentFromBody(
        R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t>italic</w:t></w:r></w:p>)");
    document->erase({2, 7}); // "ld|it"
    EXPECT_EQ(visibleText(*document), "boalic|");
    // The merged paragraph keeps the first paragraph's centring and drops the second's right
    // alignment, while each run keeps its own bold or italic.
    const pugi::xml_node p = paragraphNode(*document, 0);
    EXPECT_STREQ(p.select_node("w:pPr/w:jc").node().attribute("w:val").value(), "center");
    EXPECT_TRUE(p.select_node("w:r[w:rPr/w:b]/w:t[.='bo']"));
    EXPECT_TRUE(p.select_node("w:r[w:rPr/w:i]/w:t[.='alic']"));
}

TEST(Deletion, DeletingWholeParagraphsDoesNotMergeProperties) {
    // The story is "a|bc|".
    const auto document = documentFromBody(
        R"(<w:p><w:r><w:t>a</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:t>bc</w:t></w:r></w:p>)");
    // The erase begins at the first paragraph's start, so that paragraph goes whole. The surviving
    // paragraph keeps its own right alignment rather than taking the first's missing properties.
    document->erase({0, 3}); // "a|b"
    EXPECT_EQ(visibleText(*document), "c|");
    EXPECT_STREQ(
        paragraphNode(*document, 0).select_node("w:pPr/w:jc").node().attribute("w:val").value(),
        "right");
}

TEST(Deletion, TableCellKeepsItsLastParagraph) {
    // The story is "x|y|#|". "#" follows the cell's last paragraph mark, and paragraph 1 is "y|"
    // at {2, 4}.
    const auto document = documentFromBody(
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)");
    const auto cellEnd = document->track(document->paragraph(1));
    // The cell's last paragraph must stay, so only "y" is removed. Its mark stays, and the tracked
    // span collapses to {2, 2}.
    document->erase(cellEnd->span());
    EXPECT_EQ(visibleText(*document), "x||#|");
    EXPECT_EQ(document->paragraphCount(), 3);
    EXPECT_EQ(cellEnd->span(), (Span{2, 2}));
    // Erasing "x|" leaves the cell's now-empty paragraph at position 0, still inside the table.
    document->erase(document->paragraph(0));
    EXPECT_EQ(visibleText(*document), "|#|");
    EXPECT_TRUE(document->isInTable(0));
}

TEST(Deletion, SectionBreakMovesToTheParagraphThatNowEndsTheSection) {
    // The second paragraph carries a section break. Erasing it moves the sectPr, with its nextPage
    // type, onto "a", the paragraph that now ends that section.
    const auto document = documentFromBody(
        R"(<w:p><w:r><w:t>a</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:sectPr><w:type w:val="nextPage"/></w:sectPr></w:pPr><w:r><w:t>b</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>c</w:t></w:r></w:p><w:sectPr/>)");
    document->erase(document->paragraph(1));
    EXPECT_EQ(visibleText(*document), "a|c|");
    EXPECT_TRUE(paragraphNode(*document, 0).select_node("w:pPr/w:sectPr/w:type"));
}

// Nodes found by an XPath query written with "w:" in a document that binds the main
// namespace to `prefix`.
pugi::xpath_node_set select(const Document& document, const QByteArray& prefix, QString query) {
    // QString::replace edits the by-value query in place, and with prefix "w" the query is
    // unchanged. It rewrites every "w:" substring, attribute names such as @w:id included.
    const QByteArray rewritten = query.replace("w:", QString::fromUtf8(prefix + ":")).toUtf8();
    return document.mainXml().select_nodes(rewritten.constData());
}

TEST(Deletion, BookmarkWhoseOtherEndSurvivesKeepsBothEnds) {
    // Each case runs with the usual "w" prefix and again with "wx", which documentFromBody binds
    // to the main namespace. The deletion code therefore cannot rely on the literal prefix.
    for (const QByteArray prefix : {"w", "wx"}) {
        SCOPED_TRACE(prefix.toStdString());
        // Bookmark 1 starts in "a" and ends in the erased paragraph, bookmark 2 lies wholly inside
        // it, and comment range 3 starts inside it and ends in "c".
        const auto document = documentFromBody(
            R"(<w:p><w:bookmarkStart w:id="1" w:name="kept"/><w:r><w:t>a</w:t></w:r></w:p>)"
            R"(<w:p><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id="1"/>)"
            R"(<w:bookmarkStart w:id="2" w:name="inside"/><w:bookmarkEnd w:id="2"/>)"
            R"(<w:commentRangeStart w:id="3"/></w:p>)"
            R"(<w:p><w:r><w:t>c</w:t></w:r><w:commentRangeEnd w:id="3"/><w:r><w:commentReference w:id="3"/></w:r></w:p>)",
            {}, prefix);
        // Paragraph 1 is "b|".
        document->erase(document->paragraph(1));
        // The orphaned end moves into the first remaining paragraph, so bookmark 1 still has both
        // ends.
        EXPECT_EQ(select(*document, prefix, "//w:p[1]/w:bookmarkEnd[@w:id='1']").size(), 1u);
        // A bookmark with both ends inside the erased paragraph goes with it.
        EXPECT_EQ(select(*document, prefix, "//w:bookmarkStart[@w:id='2']").size(), 0u);
        // The comment range start moves forward into the paragraph of "c", now the second, so the
        // range stays paired with its end and its reference.
        EXPECT_EQ(select(*document, prefix, "//w:p[2]/w:commentRangeStart[@w:id='3']").size(), 1u);
        EXPECT_EQ(visibleText(*document), "a|c|");
    }
}

// Fields whose parts lie in different paragraphs. "[" begins a field, "C" is its code, "|"
// separates it from its result and "]" ends it.
QString fieldXml(const char* pieces) {
    // For example, "[C|a/b]" gives two paragraphs: the first holds begin, code, separator and "a",
    // the second holds "b" and end.
    QString xml;
    for (const char* c = pieces; *c; ++c) {
        switch (*c) {
        case '[':
            // The begin run is bold so that a test can check that a moved begin keeps its run
            // properties.
            xml += R"(<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType="begin"/></w:r>)";
            break;
        case 'C':
            xml += R"(<w:r><w:instrText xml:space="preserve"> TOC \o </w:instrText></w:r>)";
            break;
        case '|':
            xml += R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)";
            break;
        case ']':
            xml += R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
            break;
        case '/':
            // Closes the current paragraph and opens the next one. The outermost tags come from
            // the return line.
            xml += "</w:p><w:p>";
            break;
        default:
            // Any other character becomes a one-letter text run.
            xml += QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(QChar(*c));
        }
    }
    return "<w:p>" + xml + "</w:p>";
}

// The fields' characters and codes in document order, in the notation of fieldXml.
QString fieldStructure(const pugi::xml_document& xml) {
    QString result;
    for (const pugi::xpath_node& node :
         xml.select_nodes("//*[self::w:fldChar or self::w:instrText]")) {
        const QString type = node.node().attribute("w:fldCharType").value();
        // instrText has no fldCharType attribute, so its empty value falls through to "C".
        result += type == "begin" ? "[" : type == "separate" ? "|" : type == "end" ? "]" : "C";
    }
    return result;
}

// Each case erases one paragraph and expects the remaining field characters still to pair and nest
// with their code, as the structure string shows.
TEST(Deletion, FieldsSpanningParagraphsStayBalancedWithTheirCode) {
    const struct {
        const char* name;
        const char* paragraphs; // fieldXml notation, "/" between paragraphs
        int deleted;
        const char* text;
        const char* structure;
    } cases[] = {
        {"end in the removed paragraph", "[C|a/b]/c", 1, "a|c|", "[C|]"},
        {"begin in the removed paragraph", "z/[C|a/b]", 1, "z|b|", "[C|]"},
        {"code and separator in the removed paragraph", "[C/C|a/b]", 1, "|b|", "[CC|]"},
        {"whole field inside goes with it", "a/[C|x]/b", 1, "a|b|", ""},
        {"nested field begun inside", "[C|a/[C|b/c]]/d", 1, "a|c|d|", "[C|[C|]]"},
        {"final paragraph holding the end", "[C|a//]", 2, "a||", "[C|]"},
    };
    // In "[C/C|a/b]" the erased middle paragraph holds a code piece and the separator, and both
    // survive as "[CC|]". The first paragraph then shows empty, because field code is not visible
    // text. In "a/[C|x]/b" the whole field leaves, giving "".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = documentFromBody(fieldXml(c.paragraphs));
        document->erase(document->paragraph(c.deleted));
        EXPECT_EQ(visibleText(*document), c.text);
        EXPECT_EQ(fieldStructure(document->mainXml()), c.structure);
        // Reopening the saved package checks that the moved field characters still load back to
        // the same text.
        const auto reopened = Document::fromPackage(document->package(), "again.docx");
        EXPECT_EQ(visibleText(*reopened), c.text);
        // A moved begin keeps the formatting of its run.
        EXPECT_EQ(document->mainXml()
                      .select_nodes("//w:r[w:fldChar[@w:fldCharType='begin']]/w:rPr/w:b")
                      .size(),
                  QString(c.structure).count(u'['));
    }
}

// Tracked deletions and moves are not text, and only accepting or rejecting the changes may
// remove them: a paragraph holding one is emptied, never removed.
TEST(Deletion, TrackedContentIsNeverRemoved) {
    // Tracked deleted text sits in delText, so it adds nothing to the visible text.
    const QString deletion =
        R"(<w:del w:id="1" w:author="A" w:date="2024-01-01T00:00:00Z"><w:r><w:delText>gone</w:delText></w:r></w:del>)";
    const QString move =
        R"(<w:moveFrom w:id="2" w:author="A" w:date="2024-01-01T00:00:00Z"><w:r><w:t>moved</w:t></w:r></w:moveFrom>)";
    // Marks the paragraph mark itself as a tracked deletion. In that case this w:del inside
    // pPr/rPr is the one tracked element counted afterwards.
    const QString deletedMark =
        R"(<w:pPr><w:rPr><w:del w:id="3" w:author="A" w:date="2024-01-01T00:00:00Z"/></w:rPr></w:pPr>)";
    const struct {
        const char* name;
        QString body;
        int erased; // paragraph index
        // Characters erase reports as removed: 4 for "keep", 1 for "x", and 0 where the paragraph
        // held only tracked content.
        Position removed;
        const char* text;
    } cases[] = {
        {"all deleted", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p>" + deletion + "</w:p><w:p/>", 1, 0,
         "a|||"},
        {"moved away", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p>" + move + "</w:p><w:p/>", 1, 0,
         "a|||"},
        {"beside text", "<w:p/><w:p><w:r><w:t>keep</w:t></w:r>" + deletion + "</w:p><w:p/>", 1, 4,
         "|||"},
        {"final paragraph", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p>" + deletion + "</w:p>", 1, 0,
         "a||"},
        {"deleted mark", "<w:p/><w:p>" + deletedMark + "<w:r><w:t>x</w:t></w:r></w:p><w:p/>", 1, 1,
         "|||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = documentFromBody(c.body);
        // Each paragraph's mark stays, so the "|" count in the text is unchanged.
        EXPECT_EQ(document->erase(document->paragraph(c.erased)), c.removed);
        EXPECT_EQ(visibleText(*document), c.text);
        // Exactly one tracked element must remain.
        EXPECT_EQ(document->mainXml().select_nodes("//w:del | //w:moveFrom").size(), 1u);
    }
}

TEST(Deletion, EraseTellsHowManyCharactersLeftTheStory) {
    // The story is "|#|#ab||": two one-paragraph cells, then "ab" and an empty final paragraph.
    // Paragraph 2 is "ab|".
    const auto document = documentFromBody(
        R"(<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p/>)");
    EXPECT_EQ(document->erase(document->paragraph(1)), 0); // an empty cell keeps its mark
    // "ab" and its mark leave the story: 3 characters.
    EXPECT_EQ(document->erase(document->paragraph(2)), 3);
    EXPECT_EQ(visibleText(*document), "|#|#|");
}

TEST(Deletion, WhitespaceLeftAtTheEdgeOfATextIsPreserved) {
    // Erasing "ab" leaves a w:t that starts with a space, which XML readers may ignore unless
    // xml:space="preserve" is set.
    const auto document = documentFromBody(R"(<w:p><w:r><w:t>ab cd</w:t></w:r></w:p>)");
    document->erase({0, 2});
    const pugi::xml_node t = document->mainXml().select_node("//w:t").node();
    EXPECT_STREQ(t.text().get(), " cd");
    EXPECT_STREQ(t.attribute("xml:space").value(), "preserve");
}

// Content controls, simple fields, custom XML and smart tags keep their properties when
// their whole text goes; the control or field stays, empty.
TEST(Deletion, ContainersWithPropertiesStayEmpty) {
    const struct {
        const char* name;
        const char* container;
        const char* kept; // XPath of what must survive
    } cases[] = {
        {"content control",
         R"(<w:sdt><w:sdtPr><w:tag w:val="box"/></w:sdtPr><w:sdtContent><w:r><w:t>X</w:t></w:r></w:sdtContent></w:sdt>)",
         "//w:p/w:sdt[w:sdtPr/w:tag[@w:val='box']]/w:sdtContent"},
        {"simple field",
         R"(<w:fldSimple w:instr=" MERGEFIELD FirstName "><w:r><w:t>X</w:t></w:r></w:fldSimple>)",
         "//w:p/w:fldSimple[@w:instr=' MERGEFIELD FirstName ']"},
        {"smart tag",
         R"(<w:smartTag w:element="place"><w:smartTagPr/><w:r><w:t>X</w:t></w:r></w:smartTag>)",
         "//w:p/w:smartTag[@w:element='place']"},
        {"custom XML", R"(<w:customXml w:element="name"><w:r><w:t>X</w:t></w:r></w:customXml>)",
         "//w:p/w:customXml[@w:element='name']"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The story is "a X b|" with X at 2, so {2, 3} removes only the container's text.
        const auto document = documentFromBody(
            QStringLiteral("<w:p><w:r><w:t>a </w:t></w:r>%1<w:r><w:t> b</w:t></w:r></w:p>")
                .arg(QString::fromUtf8(c.container)));
        EXPECT_EQ(document->erase({2, 3}), 1);
        // Both spaces around X stay, since "a " and " b" are untouched runs.
        EXPECT_EQ(visibleText(*document), "a  b|");
        EXPECT_TRUE(document->mainXml().select_node(c.kept));
        // The text inside each container is gone even though the container itself is kept.
        EXPECT_FALSE(document->mainXml().select_node("//w:t[.='X']"));
    }
}

// A block-level content control holding only the removed paragraph is part of that line and
// goes with it, as the line would otherwise stay as an empty control.
TEST(Deletion, BlockContentControlGoesWithItsOnlyParagraph) {
    // The story is "a|b|c|", and the control wraps the paragraph of "b" at body level.
    const auto document = documentFromBody(
        R"(<w:p><w:r><w:t>a</w:t></w:r></w:p>)"
        R"(<w:sdt><w:sdtPr><w:tag w:val="line"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>b</w:t></w:r></w:p></w:sdtContent></w:sdt>)"
        R"(<w:p><w:r><w:t>c</w:t></w:r></w:p>)");
    document->erase(document->paragraph(1));
    EXPECT_EQ(visibleText(*document), "a|c|");
    // No empty control is left where the line was.
    EXPECT_FALSE(document->mainXml().select_node("//w:sdt"));
}

TEST(Deletion, EmptiedRunsAndHyperlinksGoButPicturesOutsideTheSpanStay) {
    // "link" is 0-3, the drawing is one object character at 4, and "x" is at 5.
    const auto document =
        documentFromBody(R"(<w:p><w:hyperlink r:id="rId1"><w:r><w:t>link</w:t></w:r></w:hyperlink>)"
                         R"(<w:r><w:drawing/></w:r><w:r><w:t>x</w:t></w:r></w:p>)");
    // The hyperlink loses its only run and goes too, while the drawing after the span stays.
    document->erase({0, 4});
    EXPECT_FALSE(document->mainXml().select_node("//w:hyperlink"));
    EXPECT_TRUE(document->mainXml().select_node("//w:drawing"));
    // text() shows each object as objectPlaceholder and each paragraph mark as "\r".
    EXPECT_EQ(document->text(document->content()), QString(QChar(objectPlaceholder)) + "x\r");
}

// A content element outside a content control: erasing its last run removes the run, never
// the element's parent (the paragraph, a hyperlink) nor the cell's only paragraph.
struct StraySdtContentCase {
    const char* name;
    const char* body;
    const char* expected;
};

// Each body starts with "x" at position 0, inside a w:sdtContent with no w:sdt around it.
const StraySdtContentCase straySdtContentCases[] = {
    {"InAParagraph",
     R"(<w:p><w:sdtContent><w:r><w:t>x</w:t></w:r></w:sdtContent><w:r><w:t> IMPORTANT TEXT</w:t></w:r></w:p><w:p/>)",
     " IMPORTANT TEXT||"},
    {"InAHyperlink",
     R"(<w:p><w:hyperlink><w:sdtContent><w:r><w:t>x</w:t></w:r></w:sdtContent><w:r><w:t> IMPORTANT TEXT</w:t></w:r></w:hyperlink></w:p><w:p/>)",
     " IMPORTANT TEXT||"},
    {"InTheOnlyParagraphOfACell",
     R"(<w:tbl><w:tr><w:tc><w:p><w:sdtContent><w:r><w:t>x</w:t></w:r></w:sdtContent></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>)",
     "|#after|"},
};

class StraySdtContent : public testing::TestWithParam<StraySdtContentCase> {};

TEST_P(StraySdtContent, ErasingItsLastRunKeepsTheRestAndFindStaysInTheStory) {
    const auto document = documentFromBody(GetParam().body);
    // Removes only "x", the sole run of the stray content element.
    document->erase({0, 1});
    EXPECT_EQ(visibleText(*document), GetParam().expected);
    QString kept; // the text the XML itself still holds, not only the index
    for (const pugi::xpath_node& t : document->mainXml().select_nodes("//w:t"))
        kept += QString::fromUtf8(t.node().text().get());
    // Paragraph marks and "#" have no w:t, so they are stripped before comparing.
    EXPECT_EQ(kept, QString(GetParam().expected).remove('|').remove('#'));
    // Every cell must still hold a paragraph.
    EXPECT_FALSE(document->mainXml().select_node("//w:tc[not(w:p)]"));
    const Position length = document->storyLength();
    EXPECT_EQ(document->text(document->content()).size(), length);
    // The range runs 100 past the story's end. The count must still equal the "T"s in the expected
    // text: 4 for " IMPORTANT TEXT" and 0 for the cell case.
    EXPECT_EQ(document->replaceAll({0, length + 100}, "T", "t", {.matchCase = true}),
              QString(GetParam().expected).count('T'));
}

INSTANTIATE_TEST_SUITE_P(Cases, StraySdtContent, testing::ValuesIn(straySdtContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
