// Saving as a package: the target's extension decides the main content type and whether
// macros travel.

#include "docx_package.h"
#include "model_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

const QString mainPart = QStringLiteral("word/document.xml");
const QString documentType = QStringLiteral(
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString templateType = QStringLiteral(
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString macroDocumentType =
    QStringLiteral("application/vnd.ms-word.document.macroEnabled.main+xml");
const QString macroTemplateType =
    QStringLiteral("application/vnd.ms-word.template.macroEnabledTemplate.main+xml");
const QString macroType =
    QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/vbaProject");

// A package with the given main content type and, when asked, a macro project with its data.
Package sourcePackage(const QString& mainType, bool withMacros) {
    // The fixture's body is kept byte for byte, and only the main part's content type is set to
    // the one asked for.
    Package package = docxPackage({.body = "<w:p><w:r><w:t>text</w:t></w:r></w:p>"});
    package.setPart(mainPart, package.part(mainPart), mainType);
    // The macro parts form a chain: the main part relates to the project, and the project relates
    // to its data part. This lets the tests check that the whole chain is dropped or kept.
    if (withMacros) {
        package.setPart("word/vbaProject.bin", "macros", "application/vnd.ms-office.vbaProject");
        package.addRelationship(mainPart, macroType, "vbaProject.bin");
        package.setPart("word/vbaData.xml", "<wne:vbaSuppData/>",
                        "application/vnd.ms-word.vbaData+xml");
        package.addRelationship(
            "word/vbaProject.bin",
            "http://schemas.microsoft.com/office/2006/relationships/wordVbaData", "vbaData.xml");
    }
    return package;
}

// The package a working copy of the source writes to `fileName`.
Package savedCopy(const Package& source, const QString& sourceName, const QString& fileName) {
    // The source name is passed alongside the package, and the source's content is copied into a
    // blank document. Only the copy is saved, under the target name.
    const auto original = Document::fromPackage(source, sourceName);
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *original, original->content());
    QTemporaryDir folder;
    copy->save(folder.filePath(fileName), SaveFormat::Docx);
    // The saved file is read before the return finishes, while the temporary folder still exists;
    // the folder is removed once the function returns.
    return Package::read(folder.filePath(fileName));
}

// Each case names a source file and its main content type, a target file, the main type expected
// after saving, and whether the macro parts and relationship survive.
struct SaveCase {
    const char* source;
    QString sourceType;
    const char* target;
    QString savedType;
    bool keepsMacros;
};

TEST(SaveFormat, TargetExtensionDecidesContentTypeAndMacros) {
    // Only a .docm or .dotm target keeps the macros. A target with an extension outside the four
    // shown, like .bin, saves as a plain document.
    const SaveCase cases[] = {
        {"a.dotx", templateType, "b.docx", documentType, false},
        {"a.dotm", macroTemplateType, "b.docx", documentType, false},
        {"a.docm", macroDocumentType, "b.docx", documentType, false},
        {"a.docm", macroDocumentType, "b.docm", macroDocumentType, true},
        {"a.docm", macroDocumentType, "b.dotm", macroTemplateType, true},
        {"a.docm", macroDocumentType, "b.dotx", templateType, false},
        {"a.docx", documentType, "b.dotx", templateType, false},
        {"a.dotm", macroTemplateType, "b.bin", documentType, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        // The source gets a macro project exactly when its main type is one of the two
        // macro-enabled types.
        const bool hasMacros =
            c.sourceType == macroDocumentType || c.sourceType == macroTemplateType;
        const Package saved = savedCopy(sourcePackage(c.sourceType, hasMacros), c.source, c.target);
        EXPECT_EQ(saved.contentType(mainPart), c.savedType);
        // findRelationship gives an empty id when the main part has no relationship of that type.
        EXPECT_EQ(saved.findRelationship(mainPart, macroType).id.isEmpty(), !c.keepsMacros);
        EXPECT_EQ(saved.hasPart("word/vbaProject.bin"), c.keepsMacros);
        EXPECT_EQ(saved.hasPart("word/_rels/vbaProject.bin.rels"), c.keepsMacros);
        EXPECT_EQ(saved.hasPart("word/vbaData.xml"), c.keepsMacros);
        // The main part's relationships file stays even when its macro relationship is taken out.
        EXPECT_TRUE(saved.hasPart("word/_rels/document.xml.rels"));
    }
}

TEST(SaveFormat, DroppingMacrosKeepsEverythingElse) {
    Package source = sourcePackage(macroDocumentType, true);
    source.setPart("word/media/image1.png", "png");
    source.addRelationship(mainPart,
                           "http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/image",
                           "media/image1.png");
    const Package saved = savedCopy(source, "a.docm", "b.docx");
    EXPECT_EQ(saved.part("word/media/image1.png"), "png");
    // Only one relationship is left on the main part. With the macro one gone, it is the image's.
    EXPECT_EQ(saved.relationships(mainPart).size(), 1u);
    EXPECT_TRUE(saved.part(mainPart).contains("<w:t>text</w:t>"));
}

// A macro relationship that leads into the core of the package loses its relationship,
// never the part: the saved file still opens with its text.
TEST(SaveFormat, AMacroRelationshipToAPartTheDocumentNeedsDropsOnlyTheRelationship) {
    // The extra macro relationship points in turn at the main part itself, at the content types
    // part above the word folder, and at the styles part.
    for (const char* target : {"document.xml", "../[Content_Types].xml", "styles.xml"}) {
        SCOPED_TRACE(target);
        Package source = sourcePackage(macroDocumentType, true);
        source.setPart("word/styles.xml", "<w:styles/>",
                       "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
        source.addRelationship(mainPart,
                               "http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/styles",
                               "styles.xml");
        // This is a second macro relationship; the one to vbaProject.bin stays. The check below
        // expects none of that type to remain.
        source.addRelationship(mainPart, macroType, target);
        const Package saved = savedCopy(source, "a.docm", "b.docx");
        EXPECT_TRUE(saved.part(mainPart).contains("<w:t>text</w:t>"));
        // The styles part keeps its bytes although a macro relationship pointed at it.
        EXPECT_EQ(saved.part("word/styles.xml"), "<w:styles/>");
        EXPECT_TRUE(saved.findRelationship(mainPart, macroType).id.isEmpty());
        EXPECT_FALSE(saved.hasPart("word/vbaProject.bin"));
        EXPECT_FALSE(saved.hasPart("word/vbaData.xml"));
    }
}

// A project whose data part leads on to a part of another kind keeps that part.
TEST(SaveFormat, OnlyMacroPartsGoWithTheProject) {
    Package source = sourcePackage(macroDocumentType, true);
    source.setPart("word/media/image1.png", "png", "image/png");
    // The image is related from the macro data part, not from the main part.
    source.addRelationship("word/vbaData.xml",
                           "http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/image",
                           "media/image1.png");
    const Package saved = savedCopy(source, "a.docm", "b.docx");
    EXPECT_FALSE(saved.hasPart("word/vbaData.xml"));
    // The data part goes with the project, but the image it led to is kept, unchanged.
    EXPECT_EQ(saved.part("word/media/image1.png"), "png");
}

} // namespace
