// Open, edit, save, open again: the text expected and the formatting kept.

#include "automation/error.h"
#include "docx_package.h"
#include "model_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// Each paragraph's text as the document reads it ends in the carriage return that closes it, so
// the searched text gets one appended before comparing. The first paragraph that matches is
// returned. A paragraph whose text merely starts with the searched text does not match.
std::optional<Span> paragraphWithText(const Document& document, const QString& text) {
    for (int i = 0; i < document.paragraphCount(); ++i)
        if (document.text(document.paragraph(i)) == text + u'\r')
            return document.paragraph(i);
    // No paragraph matches.
    return std::nullopt;
}

// A file of the given bytes in the folder; its path.
QString writtenFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // A failed open or a short write only records a non-fatal failure. The path is still returned,
    // so the test goes on and fails later on what it reads.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// What the document saves as text: the file's bytes.
QByteArray savedText(Document& document, const QTemporaryDir& folder) {
    const QString path = folder.filePath("out.txt");
    // Every call writes the same out.txt in the folder, replacing what an earlier call left there.
    document.save(path, SaveFormat::Text);
    QFile written(path);
    // When the file can't be opened, readAll gives empty bytes after the failure is recorded.
    if (!written.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return written.readAll();
}

TEST(RoundTrip, DeletedParagraphStaysDeletedAndRunsKeepTheirFormatting) {
    const auto document = Document::open(dataPath("formatted.docx"));
    EXPECT_EQ(document->name(), "formatted.docx");
    const QString before = document->text(document->content());
    // Paragraphs read back joined, each ending in \r. ASSERT stops the test here because the
    // lookup of "Second line" below dereferences its result.
    ASSERT_TRUE(before.startsWith("Title line\rPlain then bold and red\rSecond line\rListed\r"));
    // A paragraph holding only the object placeholder character comes before the table, and each
    // cell's text is followed by \r and then \a.
    EXPECT_TRUE(before.contains(
        QStringLiteral("\r%1\rcell one\r\acell two\r\a").arg(QChar(objectPlaceholder))));
    EXPECT_TRUE(document->isSaved());

    // Erasing the paragraph marks the document as changed, so the isSaved check after saving shows
    // that saving clears that state.
    document->erase(*paragraphWithText(*document, "Second line"));
    QTemporaryDir folder;
    const QString path = folder.filePath("out.docx");
    document->save(path, SaveFormat::Docx);
    EXPECT_TRUE(document->isSaved());

    const auto reopened = Document::open(path);
    QString expected = before;
    // QString::remove drops every occurrence, and one copy is then appended. The expected text is
    // therefore the original with each "Second line" paragraph taken out and a single one at the
    // very end.
    expected.remove(QStringLiteral("Second line\r")).append(QStringLiteral("Second line\r"));
    EXPECT_EQ(reopened->text(reopened->content()), expected);
    // The formatting is checked in the reopened main XML itself: a bold run, a run with colour
    // value C00000 and a paragraph styled ListNumber.
    const pugi::xml_document& xml = reopened->mainXml();
    EXPECT_TRUE(xml.select_node("//w:r[w:rPr/w:b]/w:t[.='bold']"));
    EXPECT_TRUE(xml.select_node("//w:r[w:rPr/w:color/@w:val='C00000']/w:t[.='red']"));
    EXPECT_TRUE(xml.select_node("//w:p[w:pPr/w:pStyle/@w:val='ListNumber']"));
    // Every part of the package that was opened must also be present after the round trip, so
    // saving loses no part.
    for (const QString& part : document->package().partNames())
        EXPECT_TRUE(reopened->package().hasPart(part)) << part.toStdString();
}

TEST(RoundTrip, CarriageReturnInTextSurvivesSaving) {
    // The &#13; reference puts a carriage return inside a text element, as opposed to the one that
    // ends a paragraph.
    const auto document = documentFromBody(
        R"(<w:p><w:r><w:t>a&#13;b</w:t></w:r></w:p><w:p><w:r><w:t>x</w:t></w:r></w:p>)");
    document->erase(document->paragraph(1));
    const QByteArray saved = document->package().part(QStringLiteral("word/document.xml"));
    // After the edit, the main part in the package must still write that character as the
    // reference, so it is not read back as a paragraph end.
    EXPECT_TRUE(saved.contains("a&#13;b")) << saved.toStdString();
    // Reading the same package again under another name must give exactly the text the edited
    // document reports.
    const auto reopened = Document::fromPackage(document->package(), "again.docx");
    EXPECT_EQ(reopened->text(reopened->content()), document->text(document->content()));
}

TEST(RoundTrip, TextFileKeepsItsLineEndingsThroughAWorkingCopy) {
    QTemporaryDir folder;
    const auto source = Document::open(writtenFile(folder, "in.txt", "alpha\r\nbeta\r\nalpha\r\n"));
    EXPECT_EQ(visibleText(*source), "alpha|beta|alpha|");
    const auto copy = Document::createBlank();
    // The blank document's whole content is replaced by the source's, so the copy has no file of
    // its own to take line endings from.
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    copy->erase(copy->paragraph(2));
    // With the second "alpha" (index 2) gone, the saved text still uses the source's \r\n after
    // each line.
    EXPECT_EQ(savedText(*copy, folder), QByteArray("alpha\r\nbeta\r\n"));
}

// Removed paragraphs leave nothing behind in the saved text, wherever they stood, and the
// rest keep their order.
TEST(RoundTrip, TextSavedAfterRemovalsHoldsTheRestInOrder) {
    QTemporaryDir folder;
    const auto document = Document::open(writtenFile(folder, "in.txt", "a\nb\nc\nd\ne"));
    // Trace: a,b,c,d,e → erase 3 (d) → a,b,c,e → erase 0 (a) → b,c,e → erase 2 (e) → b,c. The
    // indices always refer to the document as it stands after the earlier erasures.
    document->erase(document->paragraph(3));
    document->erase(document->paragraph(0));
    document->erase(document->paragraph(2));
    // The lines are joined by \n as in the source, and no newline follows the last one, just as
    // the source had none after "e".
    EXPECT_EQ(savedText(*document, folder), QByteArray("b\nc"));
}

// A text file's lines are taken as its paragraphs' text without reading back the XML made for
// them: that XML, saved and opened again, must read the same.
TEST(RoundTrip, TextFileReadsAsTheDocumentItBecomes) {
    QTemporaryDir folder;
    // The lines cover a leading tab, leading and trailing spaces, an empty line, an inner tab, and
    // non-ASCII UTF-8 including a four-byte sequence.
    const auto source =
        Document::open(writtenFile(folder, "in.txt",
                                   "plain\n\tindented\n  spaced  \n\ntab\tinside\n\xc3\xbcn\xc3\xaf"
                                   "code \xf0\x9f\x98\x80\n"));
    EXPECT_EQ(visibleText(*source),
              QString::fromUtf8("plain|\tindented|  spaced  ||tab\tinside|\xc3\xbcn\xc3\xaf"
                                "code "
                                "\xf0\x9f\x98\x80|"));
    const QString saved = folder.filePath("saved.docx");
    source->save(saved, SaveFormat::Docx);
    // The saved and reopened package must read the same as the text file did.
    EXPECT_EQ(visibleText(*Document::open(saved)), visibleText(*source));
}

TEST(RoundTrip, PackageSavedAsTextIsUtf8WithOneLinePerParagraph) {
    const auto document = documentFromBody(
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c√</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:drawing/></w:r></w:p>)");
    QTemporaryDir folder;
    // The cell paragraph gives a line of its own, and w:tab becomes \t. The drawing adds nothing.
    // Each paragraph ends in \n, and the text is written as UTF-8.
    EXPECT_EQ(savedText(*document, folder), QByteArray("c\xe2\x88\x9a\na\tb\n"));
}

TEST(Open, OtherFilesFailNamingTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("notes.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    // Both a file of another format and a path that doesn't exist must throw automation::Error.
    for (const QString& name : {path, folder.filePath("missing.docx")}) {
        try {
            Document::open(name);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const automation::Error& error) {
            // The message must name the file; only the bare file name is required, not the folder.
            EXPECT_TRUE(error.description().contains(QFileInfo(name).fileName()))
                << error.description().toStdString();
        }
    }
}

// A null is no text: such a file is refused rather than cut short.
TEST(Open, TextFilesWithANullAreRefusedNamingTheFile) {
    // The lengths are given because constructing from the literal alone would stop at the first
    // zero byte. The second case is UTF-16 text without a byte-order mark, so every other byte is
    // zero.
    const std::pair<const char*, QByteArray> cases[] = {
        {"nul.txt", QByteArray("abc\0def\n", 8)},
        {"utf16-no-bom.txt", QByteArray("h\0i\0\r\0\n\0", 8)},
    };
    QTemporaryDir folder;
    for (const auto& [name, bytes] : cases) {
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        try {
            Document::open(path);
            ADD_FAILURE() << "opened " << name;
        } catch (const automation::Error& error) {
            EXPECT_TRUE(error.description().contains(name)) << error.description().toStdString();
            EXPECT_TRUE(error.description().contains("null character"))
                << error.description().toStdString();
        }
    }
}

// A few bytes per paragraph compress to nothing: a body of more paragraphs than any real
// document is refused by name before anything is built for it, so even before the XML that
// follows them is found malformed.
TEST(Open, ABodyOfMoreParagraphsThanTheBoundIsRefusedBeforeItIsParsed) {
    QString body;
    body.reserve((maxParagraphs + 1) * 8 + 16);
    // The loop runs maxParagraphs + 1 times, one more than the bound, alternating paragraphs with
    // and without a run.
    for (int i = 0; i <= maxParagraphs; ++i)
        body += i % 2 ? QStringLiteral("<w:p/>") : QStringLiteral("<w:p><w:r/></w:p>");
    // The malformed last paragraph means that a parse error, rather than the paragraph-count
    // error, would be reported if parsing came first.
    body += QStringLiteral("<w:p><unclosed></w:p>");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("many.docx"));
    test::writeDocx(path, {.body = body});
    // Both ways in, reading the file and building from an in-memory package, must refuse with the
    // same message.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"opened", [&] { Document::open(path); }},
        {"from a package", [&] { Document::fromPackage(test::docxPackage({.body = body}), path); }},
    };
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        try {
            open();
            ADD_FAILURE() << "opened";
        } catch (const automation::Error& error) {
            EXPECT_TRUE(error.description().contains("many.docx"))
                << error.description().toStdString();
            EXPECT_TRUE(error.description().contains("more than 1000000 paragraphs"))
                << error.description().toStdString();
        }
    }
}

} // namespace
