// FormattedText: the copy keeps formatting and brings the parts its content refers to.

#include "docx_package.h"
#include "model_fixture.h"
#include "raw_zip_entry.h"
#include "wordproc/package/xml.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// Resolves the first a:blip's r:embed id against the main part's relationships, giving the name of
// the image part in the package.
QString imageTarget(const Document& document) {
    const pugi::xml_node blip = document.mainXml().select_node("//a:blip").node();
    const QString id = QString::fromUtf8(blip.attribute("r:embed").value());
    return document.package().resolveTarget(document.package().mainPartName(), id);
}

// A whole copy into a blank document replaces the content but keeps the target's name and its
// tracked span, marks it unsaved, and brings styles, numbering and the image.
TEST(FormattedCopy, WholeDocumentIntoABlankOneBringsEverything) {
    const auto source = Document::open(dataPath("formatted.docx"));
    const auto copy = Document::createBlank();
    copy->setName("Document1");
    // A span tracked before the copy must grow to cover all of the new content.
    const auto whole = copy->track(copy->content());
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());

    EXPECT_EQ(copy->text(copy->content()), source->text(source->content()));
    EXPECT_EQ(whole->span(), copy->content());
    EXPECT_EQ(copy->name(), "Document1");
    EXPECT_FALSE(copy->isSaved());
    // The styles must be byte-equal to the source's, not merely present.
    EXPECT_EQ(copy->package().part("word/styles.xml"), source->package().part("word/styles.xml"));
    EXPECT_TRUE(copy->package().hasPart("word/numbering.xml"));
    EXPECT_EQ(copy->package().part(imageTarget(*copy)),
              source->package().part(imageTarget(*source)));

    QTemporaryDir folder;
    // Saving and reopening checks that the bold run and the image survive a file round trip, not
    // only the in-memory package.
    copy->save(folder.filePath("copy.docx"), SaveFormat::Docx);
    const auto reopened = Document::open(folder.filePath("copy.docx"));
    EXPECT_TRUE(reopened->mainXml().select_node("//w:r[w:rPr/w:b]/w:t[.='bold']"));
    EXPECT_FALSE(reopened->package().part(imageTarget(*reopened)).isEmpty());
}

// The parts of a file from another program that the work leaves alone are written as that
// file holds them, not deflated again; the main part, which changed, is deflated anew.
TEST(FormattedCopy, WholeCopySavedKeepsTheSourcesUntouchedPartsAsTheyWere) {
    const QString sourcePath = VANDREL_TEST_DATA "/../../wordproc_package/data/python_docx.docx";
    const auto source = Document::open(sourcePath);
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    // Erasing a paragraph changes the main part, so it must be written anew while the other parts
    // stay untouched.
    copy->erase(copy->paragraph(1));
    QTemporaryDir folder;
    copy->save(folder.filePath("copy.docx"), SaveFormat::Docx);

    QFile sourceFile(sourcePath);
    QFile savedFile(folder.filePath("copy.docx"));
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly) && savedFile.open(QIODevice::ReadOnly));
    const QByteArray original = sourceFile.readAll();
    const QByteArray saved = savedFile.readAll();
    // Comparing the stored bytes means a part deflated again fails, even though it would inflate
    // to the same XML.
    for (const QString name :
         {"word/styles.xml", "word/stylesWithEffects.xml", "word/theme/theme1.xml"})
        EXPECT_EQ(rawEntry(saved, name).bytes, rawEntry(original, name).bytes)
            << name.toStdString();
    EXPECT_NE(rawEntry(saved, "word/document.xml").bytes,
              rawEntry(original, "word/document.xml").bytes);
    // One paragraph fewer confirms that the saved main part holds the edit.
    EXPECT_EQ(Document::open(folder.filePath("copy.docx"))->paragraphCount(),
              source->paragraphCount() - 1);
}

// The source's main part as last written is stale after an edit: the copy writes its own.
TEST(FormattedCopy, WholeCopyOfAnEditedDocumentSavesTheEditedText) {
    const auto source = documentOfParagraphs({"keep", "drop", "last"});
    // After this erase the main part's bytes in the source package no longer match its tree.
    source->erase(source->paragraph(1));
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());

    QTemporaryDir folder;
    copy->save(folder.filePath("copy.docx"), SaveFormat::Docx);
    // Only "keep" and "last" may remain; "drop" must not come back from the stale part.
    EXPECT_EQ(visibleText(*Document::open(folder.filePath("copy.docx"))), "keep|last|");
}

TEST(FormattedCopy, EditingRestrictionTravelsWithTheContent) {
    const auto source =
        documentFromBody("<w:p><w:r><w:t>x</w:t></w:r></w:p>",
                         R"(<w:documentProtection w:edit="forms" w:enforcement="1"/>)");
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    // The copy must report the restriction declared in the source's settings.
    EXPECT_EQ(copy->protectionType(), 2);
}

TEST(FormattedCopy, IntoADocumentWithContentRemapsRelationships) {
    const auto source = Document::open(dataPath("formatted.docx"));
    const auto target = documentFromBody(
        R"(<w:p><w:r><w:t>keep</w:t></w:r></w:p><w:p><w:r><w:t>old</w:t></w:r></w:p>)");
    const Span second = target->paragraph(1);
    // Only the second paragraph is replaced; the first one stays.
    target->replaceWithFormattedCopy(second, *source, source->content());
    const QString text = target->text(target->content());
    // Paragraphs are separated by \r in the text, so the copied title must follow "keep" directly.
    EXPECT_TRUE(text.startsWith("keep\rTitle line\r")) << visible(text).toStdString();
    EXPECT_FALSE(text.contains("\rold\r"));
    // The image reached through the target's own relationship must hold the source's bytes, which
    // shows the relationship was remapped into the target.
    EXPECT_EQ(target->package().part(imageTarget(*target)),
              source->package().part(imageTarget(*source)));
}

// The copy's relationship leads from its own main part to the imported part, relative to the
// main part's folder even when the part lies outside it.
TEST(FormattedCopy, RelationshipTargetsAreRelativeToTheMainPart) {
    const QString mainPart = QStringLiteral("word/document.xml");
    const QString imageType =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    // Each case gives the source's relationship target as written, the part it resolves to, and
    // the target expected in the copy. A relative target resolves against word/ and a leading
    // slash starts at the package root, so /customXml/image1.png must become
    // ../customXml/image1.png.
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
        // The relationship is added by hand so that its target can take each of these forms;
        // docxPackage's images always use media/<id>.png.
        rels.replace("</Relationships>", "<Relationship Id=\"rIdImage\" Type=\"" +
                                             imageType.toUtf8() + "\" Target=\"" + c.sourceTarget +
                                             "\"/></Relationships>");
        package.setPart("word/_rels/document.xml.rels", rels);
        const auto source = Document::fromPackage(package, "source.docx");
        const auto target = documentOfParagraphs({"keep", "old"});
        target->replaceWithFormattedCopy(target->paragraph(1), *source, source->content());

        const Relationship image = target->package().findRelationship(mainPart, imageType);
        EXPECT_EQ(image.target, c.copiedTarget);
        // The part's bytes were set to the text "png" above, so this checks that the copy resolves
        // to the same content.
        EXPECT_EQ(target->package().part(imageTarget(*target)), "png");
    }
}

// A whole copy holds its source's XML until one of them changes: every kind of change, made
// to either side first, must reach that side alone, and leave both as if never shared.
TEST(FormattedCopy, WholeCopyAndSourceChangeApart) {
    // A framed paragraph, a floating table, a paragraph to drop and a last one give each change
    // below something to act on.
    const QString body =
        R"(<w:p><w:pPr><w:framePr w:w="2000"/></w:pPr><w:r><w:t>framed</w:t></w:r></w:p>)"
        R"(<w:tbl><w:tblPr><w:tblpPr w:leftFromText="180"/></w:tblPr><w:tr><w:tc>)"
        R"(<w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>drop me</w:t></w:r></w:p><w:p><w:r><w:t>last</w:t></w:r></w:p>)";
    const struct {
        const char* name;
        std::function<void(Document&)> change;
    } changes[] = {
        {"paragraph erased", [](Document& d) { d.erase(d.paragraph(2)); }},
        {"characters erased",
         [](Document& d) {
             d.erase({d.paragraph(2).start, d.paragraph(2).start + 5});
         }},
        {"text replaced", [](Document& d) { d.replaceAll(d.content(), "last", "final"); }},
        {"frame deleted", [](Document& d) { d.deleteFrame(0); }},
        {"table made inline", [](Document& d) { d.makeTableInline(d.paragraph(1).start); }},
    };
    // Comparing the serialized XML checks the whole tree, catching changes that a text comparison
    // would miss.
    const auto xmlOf = [](const Document& d) { return serializeXml(d.mainXml()); };
    for (const auto& c : changes) {
        for (const bool sourceFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sourceFirst ? ", source first" : ", copy first"));
            // alone is the expected result: the same change made to a document that never shared
            // its XML.
            const auto alone = documentFromBody(body);
            c.change(*alone);
            const auto source = documentFromBody(body);
            // Captured before copying, to check that the side changed second stays untouched by
            // the first change.
            const QByteArray before = xmlOf(*source);
            const QString textBefore = source->text(source->content());
            const auto copy = Document::createBlank();
            copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
            // Both orders run, so whichever side changes first must stop sharing without affecting
            // the other.
            Document& first = sourceFirst ? *source : *copy;
            Document& second = sourceFirst ? *copy : *source;

            c.change(first);
            EXPECT_EQ(xmlOf(first), xmlOf(*alone));
            EXPECT_EQ(xmlOf(second), before);
            EXPECT_EQ(second.text(second.content()), textBefore);
            c.change(second);
            EXPECT_EQ(xmlOf(second), xmlOf(*alone));
            EXPECT_EQ(first.text(first.content()), alone->text(alone->content()));
            EXPECT_EQ(second.text(second.content()), alone->text(alone->content()));
        }
    }
}

// Two copies of one source, and the source itself, each changed in turn.
TEST(FormattedCopy, ThreeDocumentsSharingOneTreeEachKeepTheirOwnChange) {
    const auto source = documentOfParagraphs({"one", "two", "three"});
    const auto a = Document::createBlank();
    a->replaceWithFormattedCopy(a->content(), *source, source->content());
    const auto b = Document::createBlank();
    b->replaceWithFormattedCopy(b->content(), *source, source->content());
    // Each of the three documents is edited in a different place; every edit must stay with its
    // own document.
    a->erase(a->paragraph(0));
    b->erase(b->paragraph(1));
    source->erase(source->paragraph(2));
    EXPECT_EQ(visibleText(*a), "two|three|");
    EXPECT_EQ(visibleText(*b), "one|three|");
    EXPECT_EQ(visibleText(*source), "one|two|");

    QTemporaryDir folder;
    // Each copy is saved over the same file in turn and reopened, so what is read back is that
    // copy's own edit.
    for (const auto& [document, expected] : {std::pair{a, "two|three|"}, {b, "one|three|"}}) {
        document->save(folder.filePath("out.docx"), SaveFormat::Docx);
        EXPECT_EQ(visibleText(*Document::open(folder.filePath("out.docx"))), expected);
    }
}

} // namespace
