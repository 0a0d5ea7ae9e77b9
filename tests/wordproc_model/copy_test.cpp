// FormattedText: the copy keeps formatting and brings the parts its content refers to.

#include "docx_package.h"
#include "model_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

QString imageTarget(const Document& document) {
    const pugi::xml_node blip = document.mainXml().select_node("//a:blip").node();
    const QString id = QString::fromUtf8(blip.attribute("r:embed").value());
    return document.package().resolveTarget(document.package().mainPartName(), id);
}

TEST(FormattedCopy, WholeDocumentIntoABlankOneBringsEverything) {
    const auto source = Document::open(dataPath("formatted.docx"));
    const auto copy = Document::createBlank();
    copy->setName("Document1");
    const auto whole = copy->track(copy->content());
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());

    EXPECT_EQ(copy->text(copy->content()), source->text(source->content()));
    EXPECT_EQ(whole->span(), copy->content());
    EXPECT_EQ(copy->name(), "Document1");
    EXPECT_FALSE(copy->isSaved());
    EXPECT_EQ(copy->package().part("word/styles.xml"), source->package().part("word/styles.xml"));
    EXPECT_TRUE(copy->package().hasPart("word/numbering.xml"));
    EXPECT_EQ(copy->package().part(imageTarget(*copy)),
              source->package().part(imageTarget(*source)));

    QTemporaryDir folder;
    copy->save(folder.filePath("copy.docx"), SaveFormat::Docx);
    const auto reopened = Document::open(folder.filePath("copy.docx"));
    EXPECT_TRUE(reopened->mainXml().select_node("//w:r[w:rPr/w:b]/w:t[.='bold']"));
    EXPECT_FALSE(reopened->package().part(imageTarget(*reopened)).isEmpty());
}

// The source's main part as last written is stale after an edit: the copy writes its own.
TEST(FormattedCopy, WholeCopyOfAnEditedDocumentSavesTheEditedText) {
    const auto source = documentOfParagraphs({"keep", "drop", "last"});
    source->erase(source->paragraph(1));
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());

    QTemporaryDir folder;
    copy->save(folder.filePath("copy.docx"), SaveFormat::Docx);
    EXPECT_EQ(visibleText(*Document::open(folder.filePath("copy.docx"))), "keep|last|");
}

TEST(FormattedCopy, EditingRestrictionTravelsWithTheContent) {
    const auto source =
        documentFromBody("<w:p><w:r><w:t>x</w:t></w:r></w:p>",
                         R"(<w:documentProtection w:edit="forms" w:enforcement="1"/>)");
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    EXPECT_EQ(copy->protectionType(), 2);
}

TEST(FormattedCopy, IntoADocumentWithContentRemapsRelationships) {
    const auto source = Document::open(dataPath("formatted.docx"));
    const auto target = documentFromBody(
        R"(<w:p><w:r><w:t>keep</w:t></w:r></w:p><w:p><w:r><w:t>old</w:t></w:r></w:p>)");
    const Span second = target->paragraph(1);
    target->replaceWithFormattedCopy(second, *source, source->content());
    const QString text = target->text(target->content());
    EXPECT_TRUE(text.startsWith("keep\rTitle line\r")) << visible(text).toStdString();
    EXPECT_FALSE(text.contains("\rold\r"));
    EXPECT_EQ(target->package().part(imageTarget(*target)),
              source->package().part(imageTarget(*source)));
}

// The copy's relationship leads from its own main part to the imported part, relative to the
// main part's folder even when the part lies outside it.
TEST(FormattedCopy, RelationshipTargetsAreRelativeToTheMainPart) {
    const QString mainPart = QStringLiteral("word/document.xml");
    const QString imageType =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    const struct {
        const char* sourceTarget;
        const char* part;
        const char* copiedTarget;
    } cases[] = {
        {"media/image1.png", "word/media/image1.png", "media/image1.png"},
        {"../media/image1.png", "media/image1.png", "../media/image1.png"},
        {"/customXml/image1.png", "customXml/image1.png", "../customXml/image1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceTarget);
        Package package = docxPackage(
            {.body =
                 R"(<w:p><w:r><w:drawing><a:blip r:embed="rIdImage"/></w:drawing></w:r></w:p>)"});
        package.setPart(c.part, "png", "image/png");
        QByteArray rels = package.part("word/_rels/document.xml.rels");
        rels.replace("</Relationships>", "<Relationship Id=\"rIdImage\" Type=\"" +
                                             imageType.toUtf8() + "\" Target=\"" + c.sourceTarget +
                                             "\"/></Relationships>");
        package.setPart("word/_rels/document.xml.rels", rels);
        const auto source = Document::fromPackage(package, "source.docx");
        const auto target = documentOfParagraphs({"keep", "old"});
        target->replaceWithFormattedCopy(target->paragraph(1), *source, source->content());

        const Relationship image = target->package().findRelationship(mainPart, imageType);
        EXPECT_EQ(image.target, c.copiedTarget);
        EXPECT_EQ(target->package().part(imageTarget(*target)), "png");
    }
}

} // namespace
