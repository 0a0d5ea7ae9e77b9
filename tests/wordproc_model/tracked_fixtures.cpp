/*
 * Builds the small documents used by the tracked-removal checks and applies each fixture's removal
 * to a document. Bodies are assembled from helpers that wrap text in runs and paragraphs, and most
 * fixtures place the second word of "a a b" inside a hyperlink, insertion, move destination, field
 * or content control. A fixture either names a paragraph to erase or, with paragraph -1, a
 * character span, and `removeAsTheFixtureSays` chooses between the two by that index.
 */
#include "tracked_fixtures.h"

namespace wordproc::test {

namespace {

// It goes into the `w:ins` and `w:moveTo` openings through `arg`.
const QString date = QStringLiteral(R"(w:date="2020-01-01T00:00:00Z")");

// `xml:space="preserve"` keeps the spaces at run edges such as "a " and " b". The text is placed
// as is, with no XML escaping, so it must hold no markup characters.
QString run(const char* text) {
    return QStringLiteral(R"(<w:r><w:t xml:space="preserve">%1</w:t></w:r>)")
        .arg(QLatin1String(text));
}

QString paragraph(const QString& content) {
    return QStringLiteral("<w:p>%1</w:p>").arg(content);
}

// "a a b", the second "a" inside the container.
QString secondWordIn(const QString& open, const QString& close) {
    // The story reads "a a b|", so the inner "a" sits at position 2.
    return paragraph(run("a ") + open + run("a") + close + run(" b"));
}

} // namespace

std::vector<TrackedFixture> trackedFixtures() {
    // Span 2 to 3 is exactly the inner "a", the container's whole content.
    const Span secondWord{2, 3};
    // This is a single cell with one paragraph "c", used only by "ParagraphBeforeATable".
    const QString table =
        QStringLiteral("<w:tbl><w:tr><w:tc>") + paragraph(run("c")) + "</w:tc></w:tr></w:tbl>";
    // Fields fill in the order name, body, paragraph, span, flag. "ParagraphBeforeATable" must
    // stay last, since the test in tracked_containers_test.cpp takes `back()` and asserts its
    // name. In "JustBeforeAHyperlink", span 0 to 2 is the "x " just ahead of the link, and
    // paragraph 1 of "ParagraphInABlockControl" is the one inside the control.
    return {
        {"Hyperlink",
         secondWordIn(QStringLiteral(R"(<w:hyperlink w:anchor="mark">)"), "</w:hyperlink>"), -1,
         secondWord},
        {"Insertion",
         secondWordIn(QStringLiteral(R"(<w:ins w:id="5" w:author="Else" %1>)").arg(date),
                      "</w:ins>"),
         -1, secondWord},
        {"MoveDestination",
         secondWordIn(QStringLiteral(R"(<w:moveTo w:id="6" w:author="Else" %1>)").arg(date),
                      "</w:moveTo>"),
         -1, secondWord},
        {"SimpleField",
         secondWordIn(QStringLiteral(R"(<w:fldSimple w:instr=" MERGEFIELD Name ">)"),
                      "</w:fldSimple>"),
         -1, secondWord, true},
        {"ContentControl",
         secondWordIn(QStringLiteral(R"(<w:sdt><w:sdtPr><w:alias w:val="Box"/><w:id w:val="7"/>)"
                                     R"(</w:sdtPr><w:sdtContent>)"),
                      "</w:sdtContent></w:sdt>"),
         -1, secondWord},
        {"FieldResult",
         secondWordIn(QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
                                     R"(<w:r><w:instrText> PAGE </w:instrText></w:r>)"
                                     R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"),
                      QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)")),
         -1, secondWord},
        {"JustBeforeAHyperlink",
         paragraph(run("x ") + R"(<w:hyperlink w:anchor="mark">)" + run("y") + "</w:hyperlink>"),
         -1,
         {0, 2}},
        {"ParagraphInABlockControl",
         paragraph(run("a")) +
             QStringLiteral(R"(<w:sdt><w:sdtPr><w:id w:val="8"/></w:sdtPr><w:sdtContent>)") +
             paragraph(run("a")) + "</w:sdtContent></w:sdt>" + paragraph(run("b")),
         1,
         {},
         true},
        {"FirstOfACellBeforeABlockControl",
         paragraph(run("x")) + QStringLiteral("<w:tbl><w:tr><w:tc>") + paragraph(run("y")) +
             QStringLiteral(R"(<w:sdt><w:sdtPr><w:id w:val="9"/></w:sdtPr><w:sdtContent>)") +
             paragraph(run("z")) + "</w:sdtContent></w:sdt></w:tc></w:tr></w:tbl>" +
             paragraph(run("w")),
         1},
        {"ParagraphBeforeATable",
         paragraph(run("x")) +
             paragraph(QStringLiteral(R"(<w:pPr><w:jc w:val="center"/></w:pPr>)") + run("y")) +
             paragraph(QStringLiteral(R"(<w:pPr><w:ind w:left="720"/></w:pPr>)") + run("x")) +
             table + paragraph(run("z")),
         2},
    };
}

// A paragraph index of 0 or more wins and the span is ignored; that paragraph's whole span, mark
// included, is erased.
void removeAsTheFixtureSays(Document& document, const TrackedFixture& fixture) {
    if (fixture.paragraph >= 0)
        document.erase(document.paragraph(fixture.paragraph));
    else
        document.erase(fixture.span);
}

} // namespace wordproc::test
