// Section breaks survive the deletion of the paragraph that holds them.

#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

const QString landscapeParagraph = QStringLiteral(
    R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/></w:sectPr>)"
    R"(</w:pPr><w:r><w:t>A</w:t></w:r></w:p>)");
const QString table =
    QStringLiteral("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");

QString paragraph(const char* text) {
    return QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QLatin1String(text));
}

QString blockControl(const QString& content) {
    return "<w:sdt><w:sdtContent>" + content + "</w:sdtContent></w:sdt>";
}

struct SectionCase {
    const char* name;
    QString body;
    int deleted; // index of the paragraph holding the landscape section break
    QString textAfter;
};

// With no paragraph before it outside a table to take the break, the paragraph stays, empty.
TEST(SectionBreak, SurvivesDeletingItsParagraph) {
    const SectionCase cases[] = {
        {"after a table", paragraph("A") + table + landscapeParagraph + paragraph("B"), 2,
         "A|x|#|B|"},
        {"after a block content control",
         paragraph("A") + blockControl(paragraph("C")) + landscapeParagraph + paragraph("B"), 2,
         "A|C||B|"},
        {"first in a block content control",
         paragraph("A") + blockControl(landscapeParagraph + paragraph("C")) + paragraph("B"), 1,
         "A||C|B|"},
        {"first in the body", landscapeParagraph + paragraph("B"), 0, "|B|"},
        {"after a paragraph", paragraph("A") + landscapeParagraph + paragraph("B"), 1, "A|B|"},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = documentFromBody(c.body + "<w:sectPr/>");
        document->erase(document->paragraph(c.deleted));
        EXPECT_EQ(visibleText(*document), c.textAfter);
        const QByteArray saved = document->package().part(QStringLiteral("word/document.xml"));
        EXPECT_TRUE(saved.contains(R"(w:orient="landscape")")) << saved.toStdString();
        EXPECT_EQ(document->mainXml().select_nodes("//w:tc//w:sectPr").size(), 0u);
    }
}

// The section break goes where the paragraph properties' sequence puts it: before the record
// of a tracked property change.
TEST(SectionBreak, MovesBeforeATrackedPropertyChange) {
    const auto document = documentFromBody(
        R"(<w:p><w:pPr><w:jc w:val="center"/><w:pPrChange w:id="5" w:author="A"><w:pPr/></w:pPrChange></w:pPr>)"
        R"(<w:r><w:t>A</w:t></w:r></w:p>)" +
        landscapeParagraph + paragraph("B") + "<w:sectPr/>");
    document->erase(document->paragraph(1));
    EXPECT_EQ(visibleText(*document), "A|B|");
    const pugi::xml_node pPr = document->mainXml().select_node("//w:body/w:p[1]/w:pPr").node();
    QStringList order;
    for (pugi::xml_node child : pPr.children())
        order << child.name();
    EXPECT_EQ(order, QStringList({"w:jc", "w:sectPr", "w:pPrChange"}));
}

} // namespace
