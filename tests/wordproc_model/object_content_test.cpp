// Telling inline objects apart by what they hold, while their text stays one placeholder.

#include "docx_package.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// Builds a paragraph holding one text box whose inner paragraph carries the given text. The docPr
// id and name come from the text's hash modulo 1000, so equal texts give equal ids and names, and
// two boxes built from the same text are identical markup.
QString textBox(const char* text) {
    return QStringLiteral(
               R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor>)"
               R"(<wp:docPr id="%2" name="Text Box %2"/><a:graphic><a:graphicData><wps:wsp><wps:txbx>)"
               R"(<w:txbxContent><w:p w:rsidR="00A1"><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent>)"
               R"(</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>)"
               R"(</mc:Choice></mc:AlternateContent></w:r></w:p>)")
        .arg(QString::fromUtf8(text))
        .arg(qHash(QByteArray(text)) % 1000);
}

// One pair of object paragraphs and whether objectContent should compare equal for them; first and
// second become paragraphs 0 and 1 of one document.
struct ObjectCase {
    const char* name;
    QString first;
    QString second;
    bool same;
};

TEST(ObjectContent, ObjectsAreEqualOnlyWhenWhatTheyHoldIsEqual) {
    const ObjectCase cases[] = {
        {"different pictures", pictureParagraphXml("rIdA", 1), pictureParagraphXml("rIdB", 2),
         false},
        {"the same picture bytes under other ids", pictureParagraphXml("rIdA", 1),
         pictureParagraphXml("rIdC", 7), true},
        {"the same picture twice", pictureParagraphXml("rIdA", 1), pictureParagraphXml("rIdA", 2),
         true},
        {"different equations", equationParagraphXml("x=1"), equationParagraphXml("y=2"), false},
        {"equal equations", equationParagraphXml("E=mc\xc2\xb2"),
         equationParagraphXml("E=mc\xc2\xb2"), true},
        {"different text boxes", textBox("left"), textBox("right"), false},
        {"equal text boxes", textBox("same"), textBox("same"), true},
    };
    // Image bytes by relationship id: rIdA and rIdC hold the same bytes, so pictures under those
    // ids must compare equal even though their ids differ, while rIdB holds other bytes.
    const std::map<QString, QByteArray> images = {
        {"rIdA", "picture one"}, {"rIdB", "picture two"}, {"rIdC", "picture one"}};
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = Document::fromPackage(
            docxPackage({.body = c.first + c.second, .images = images}), "objects.docx");
        const Span first = document->paragraph(0);
        const Span second = document->paragraph(1);
        EXPECT_EQ(document->text(first), document->text(second));
        // Every object, whatever it holds, reads as the single placeholder character followed by
        // the paragraph's CR, so text alone cannot tell these pairs apart and objectContent must.
        EXPECT_EQ(document->text(first), QString(QChar(objectPlaceholder)) + u'\r');
        EXPECT_FALSE(document->objectContent(first).isEmpty());
        EXPECT_EQ(document->objectContent(first) == document->objectContent(second), c.same);
    }
}

TEST(ObjectContent, TextWithoutObjectsHasNone) {
    const auto document = documentOfParagraphs({"plain"});
    EXPECT_TRUE(document->objectContent(document->content()).isEmpty());
}

} // namespace
