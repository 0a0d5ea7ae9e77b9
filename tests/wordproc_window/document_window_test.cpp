// The document window, offscreen: opened by Visible, Save As, the unsaved-changes question,
// and the rendering of formatting, lists and tables.

#include "automation/error.h"
#include "automation/variant.h"
#include "docx_package.h"
#include "filename/native_files.h"
#include "scripted_prompts.h"
#include "wordproc/objects/backend.h"
#include "wordproc/objects/window_hook.h"
#include "wordproc/window/document_renderer.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"
#include "wordproc/window/page_view.h"
#include "wordproc/window/qt_window_prompts.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

using namespace wordproc;
using automation::Object;
using automation::Variant;

namespace {

// Two paragraphs: a preserved trailing space before a bold run, then "second". As plain text they
// read "plain strong" and "second", and many tests below compare against that.
const QString sourceBody = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>strong</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>second</w:t></w:r></w:p>)");

// The default run size is 22 half-points (11 pt). Heading1 is based on Normal, with outline level
// 0, bold, and size 40 half-points (20 pt).
const QByteArray styles =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="40"/></w:rPr></w:style>)";

// Numbering instance 1 points to a bullet level and instance 2 to a decimal level. So listItem(1,
// ...) renders as a disc list and listItem(2, ...) as a decimal list.
const QByteArray numbering =
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>)";

// One level-0 paragraph in numbering instance numId. Paragraphs that share a numId are expected to
// join one QTextList.
QString listItem(int numId, const char* text) {
    return QStringLiteral(
               R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="%1"/></w:numPr></w:pPr><w:r><w:t>%2</w:t></w:r></w:p>)")
        .arg(numId)
        .arg(QLatin1String(text));
}

// The body holds a heading, then a paragraph with an italic, underlined, red 15 pt run followed by
// a plain run. Then come one bullet item, two decimal items, a two-by-two table, and a final
// paragraph outside any list.
const QString formattedBody =
    QStringLiteral(
        R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:i/><w:u w:val="single"/><w:color w:val="FF0000"/><w:sz w:val="30"/></w:rPr><w:t>styled</w:t></w:r>)"
        R"(<w:r><w:t xml:space="preserve"> body</w:t></w:r></w:p>)") +
    listItem(1, "dot") + listItem(2, "first") + listItem(2, "second") +
    QStringLiteral(
        R"(<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>)"
        R"(<w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b1</w:t></w:r></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p><w:r><w:t>a2</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>end</w:t></w:r></w:p>)");

// Returns the first block whose whole text equals text, or an invalid block when none does.
QTextBlock blockWithText(const QTextDocument& page, const QString& text) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block;
    return {};
}

// A cursor from find holds the match as its selection. Its charFormat is that of the character
// just before its position, which is the last character of the match.
QTextCharFormat formatOf(const QTextDocument& page, const QString& text) {
    const QTextCursor found = page.find(text);
    return found.charFormat();
}

// Returns the table that holds the first block lying in one, or nullptr when the page has no
// table.
QTextTable* firstTable(const QTextDocument& page) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (auto* table = cursor.currentTable())
            return table;
    }
    return nullptr;
}

// Encodes a solid image of the given size as PNG bytes in memory, for use as a package image part.
QByteArray pngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An inline picture 2 by 1 inches (192 by 96 pixels) showing the image of the relationship.
QString inlinePicture(const char* relationshipId) {
    // The extent is in EMUs at 914400 per inch. r:embed receives relationshipId, which may name no
    // relationship at all.
    return QStringLiteral(
               R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="1828800" cy="914400"/>)"
               R"(<a:graphic><a:graphicData><a:blip r:embed="%1"/></a:graphicData></a:graphic>)"
               R"(</wp:inline></w:drawing></w:r></w:p>)")
        .arg(QLatin1String(relationshipId));
}

// Gathers the image format of every fragment in document order, so index 0 is the first picture in
// the body.
std::vector<QTextImageFormat> imagesOn(const QTextDocument& page) {
    std::vector<QTextImageFormat> images;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                images.push_back(fragment.fragment().charFormat().toImageFormat());
    return images;
}

// On a failed open, QVERIFY returns from this helper before writing and marks the test failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so startsWith("PK") then reads false.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Drives document windows offscreen through the automation registry. Each test builds a working
// copy as a batch run would, then sets Visible to open a window. Every dialog is answered from the
// scripted prompts, whose asked list records each question.
class DocumentWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds the source documents and every file the tests save; path() resolves names inside it.
    QTemporaryDir folder_;
    // The user's documents folder for the windows, and a folder they treat as read-only: the
    // tests run as root, who may write everywhere.
    QTemporaryDir documents_;
    // Compared against each folder by the writability check installed in init. Empty means no
    // folder counts as read-only.
    QString readOnlyFolder_;
    // Cleared and given the word backend in init, so an application from one test is not active in
    // the next.
    automation::ClassRegistry registry_;
    // Shared with the installed windows. It holds queued save paths, unsaved-changes answers,
    // preferences and whether the desktop opens files, and records each prompt shown.
    std::shared_ptr<test::ScriptedPrompts> prompts_;

    QString path(const QString& name) const { return folder_.filePath(name); }

    // Flushes deferred deletes first, so windows deleted later are gone before the visible
    // document windows are collected.
    static QList<window::DocumentWindow*> openWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<window::DocumentWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<window::DocumentWindow*>(widget);
                window && window->isVisible())
                windows << window;
        return windows;
    }

    // activeObject throws when no application is running, and that counts as not running.
    bool isRunning(const Object& app) const {
        try {
            return registry_.activeObject(QStringLiteral("Word.Application")) == app;
        } catch (const automation::Error&) {
            return false;
        }
    }

    // The batch run's working copy of a source document, made visible after `clean` ran on it.
    Object visibleWorkingCopy(Object& document, const QString& body = sourceBody,
                              const std::function<void(Object&)>& clean = {},
                              const QString& sourceName = QStringLiteral("source.docx")) {
        // Writes a package whose main part holds only body, inside the test folder.
        test::writeDocx(path(sourceName), {body});
        return visibleWorkingCopyOf(document, path(sourceName), clean);
    }

    Object visibleWorkingCopyOf(Object& document, const QString& sourcePath,
                                const std::function<void(Object&)>& clean = {}) {
        // Opens the source, adds a new document, copies the source's formatted content into it,
        // then closes the source. The added document is the working copy, and its title names the
        // source.
        const Object app = registry_.create(QStringLiteral("Word.Application"));
        const Object documents = app.get(QStringLiteral("Documents")).toObject();
        const Object source = documents.call(QStringLiteral("Open"), {sourcePath}).toObject();
        document = documents.call(QStringLiteral("add")).toObject();
        document.get(QStringLiteral("Content"))
            .toObject()
            .put(QStringLiteral("FormattedText"), source.get(QStringLiteral("Content"))
                                                      .toObject()
                                                      .get(QStringLiteral("FormattedText")));
        source.call(QStringLiteral("Close"));
        // clean runs before Visible, so the window opens on the edited copy and counts its
        // removals.
        if (clean)
            clean(document);
        // Setting Visible is what opens the window; openWindows finds it afterwards.
        app.put(QStringLiteral("Visible"), true);
        return app;
    }

    // A working copy of "a|b|a|c|b|" with the repeated paragraphs deleted, shown.
    window::DocumentWindow* windowWithRemovals(Object& document) {
        const QString body =
            QStringLiteral(R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>)"
                           R"(<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>c</w:t></w:r></w:p>)"
                           R"(<w:p><w:r><w:t>b</w:t></w:r></w:p>)");
        // Deleting index 3 removes the second a. The second b then sits at index 4. The copy reads
        // a, b, c with two paragraphs removed.
        visibleWorkingCopy(document, body, [](Object& copy) {
            for (int index : {3, 4}) // the third paragraph, then the (new) fourth
                copy.get(QStringLiteral("Paragraphs"), {index})
                    .toObject()
                    .get(QStringLiteral("Range"))
                    .toObject()
                    .call(QStringLiteral("Delete"));
        });
        // value(0) gives nullptr when no window opened, which callers check.
        return openWindows().value(0);
    }

private slots:
    // Runs before each test with a fresh registry and prompts, and clears the read-only folder.
    // Windows are installed with a writability check that also refuses readOnlyFolder_, and with
    // documents_ as the documents folder.
    void init() {
        registry_.clear();
        objects::registerWordBackend(registry_);
        prompts_ = std::make_shared<test::ScriptedPrompts>();
        readOnlyFolder_.clear();
        window::installDocumentWindows(prompts_, {[this](const QString& folder) {
                                                      return folder != readOnlyFolder_ &&
                                                             filename::isWritableFolder(folder);
                                                  },
                                                  [this] { return documents_.path(); }});
    }

    void cleanup() {
        // Passes an empty opener before closing the windows. Deferred deletes are then flushed, so
        // no window survives into the next test.
        objects::setWindowOpener({});
        for (auto* window : openWindows())
            window->closeQuietly();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void visibleOpensOneWindowShowingTheActiveDocument() {
        Object document;
        const Object app = visibleWorkingCopy(document);
        const auto windows = openWindows();
        QCOMPARE(windows.size(), 1);
        // The title pairs the working copy's name with its source's file name.
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Document1 — source.docx - Vandrel"));
        // The page's plain text joins paragraphs with newlines.
        QCOMPARE(windows[0]->page()->toPlainText(), QStringLiteral("plain strong\nsecond"));
        QVERIFY(windows[0]->notice().isEmpty());
        // A visible application stays registered as the active one.
        QVERIFY(isRunning(app));
    }

    // Every application's working copy is its Document1: the title tells them apart by source.
    void titlesNameEachWorkingCopysSource() {
        Object document;
        // Two applications each get a window. Sorting the titles makes the order of top-level
        // widgets irrelevant.
        const QStringList sources{QStringLiteral("Meeting notes.docx"), QStringLiteral("b.docx")};
        for (const QString& source : sources)
            visibleWorkingCopy(document, sourceBody, {}, source);
        QStringList titles;
        for (auto* window : openWindows())
            titles << window->windowTitle();
        titles.sort();
        QCOMPARE(titles, QStringList({QStringLiteral("Document1 — Meeting notes.docx - Vandrel"),
                                      QStringLiteral("Document1 — b.docx - Vandrel")}));
    }

    // The run goes on after a source that cannot be opened and shows an empty working copy:
    // its window must not pass for an emptied result.
    void aSourceThatCouldNotBeOpenedIsNamed() {
        // Bytes that are not a package, so Open throws.
        QFile broken(path(QStringLiteral("broken.docx")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a package");
        broken.close();
        const Object app = registry_.create(QStringLiteral("Word.Application"));
        const Object documents = app.get(QStringLiteral("Documents")).toObject();
        QVERIFY_THROWS_EXCEPTION(automation::Error,
                                 documents.call(QStringLiteral("Open"), {broken.fileName()}));
        // The run still adds a working copy after the failed open.
        const Object copy = documents.call(QStringLiteral("add")).toObject();
        app.put(QStringLiteral("Visible"), true);
        auto* window = openWindows().value(0);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Document1 — broken.docx could not be opened - Vandrel"));
        QCOMPARE(window->removalSummary(),
                 QStringLiteral("broken.docx could not be opened: nothing was copied into this "
                                "document"));
        // Saving replaces the working-copy title with the saved name. The summary still says the
        // source failed.
        prompts_->savePaths.push_back({path(QStringLiteral("empty.docx")), SaveFormat::Docx});
        QVERIFY(window->saveAs());
        QCOMPARE(window->windowTitle(), QStringLiteral("empty.docx - Vandrel"));
        QVERIFY(window->removalSummary().startsWith(QStringLiteral("broken.docx could not")));
    }

    void tablesShownAsParagraphsAreNoted() {
        // Wraps the paragraph in maxTableDepth + 1 tables, one past the renderer's depth, each
        // followed by an empty paragraph. The text must still show, and the notice must mention
        // plain paragraphs.
        QString nested = QStringLiteral("<w:p><w:r><w:t>deep</w:t></w:r></w:p>");
        for (int level = 0; level <= window::DocumentRenderer::maxTableDepth; ++level)
            nested = "<w:tbl><w:tr><w:tc>" + nested + "</w:tc></w:tr></w:tbl><w:p/>";
        Object document;
        visibleWorkingCopy(document, nested);
        const auto windows = openWindows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows[0]->page()->toPlainText().contains(QStringLiteral("deep")));
        QVERIFY(windows[0]->notice().contains(QStringLiteral("plain paragraphs")));
    }

    void saveAsWritesWhatTheModelReloads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // The SaveFormat is stored as int and converted back after QFETCH.
        QTest::newRow("docx") << "saved.docx" << int(SaveFormat::Docx);
        QTest::newRow("text") << "saved.txt" << int(SaveFormat::Text);
    }

    void saveAsWritesWhatTheModelReloads() {
        QFETCH(QString, name);
        QFETCH(int, format);
        Object document;
        visibleWorkingCopy(document);
        prompts_->savePaths.push_back({path(name), SaveFormat(format)});
        auto* window = openWindows().value(0);
        QVERIFY(window);
        QVERIFY(window->saveAs());
        QCOMPARE(window->windowTitle(), name + QStringLiteral(" - Vandrel"));
        const auto reloaded = wordproc::Document::open(path(name));
        // Reloaded through the model, paragraphs end with carriage returns in both formats.
        QCOMPARE(reloaded->text(reloaded->content()), QStringLiteral("plain strong\rsecond\r"));
        // A successful save marks the automation document saved.
        QVERIFY(document.get(QStringLiteral("Saved")).toBool());
    }

    void closingWithUnsavedChangesAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("writesFile");
        // Cancel keeps the window and the application. Don't Save closes without writing. Save
        // writes kept.docx from the queued path, then closes.
        QTest::newRow("cancel") << int(window::UnsavedAnswer::Cancel) << false << false;
        QTest::newRow("dont save") << int(window::UnsavedAnswer::DontSave) << true << false;
        QTest::newRow("save") << int(window::UnsavedAnswer::Save) << true << true;
    }

    void closingWithUnsavedChangesAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, writesFile);
        Object document;
        const Object app = visibleWorkingCopy(document);
        prompts_->unsavedAnswers.push_back(window::UnsavedAnswer(answer));
        // The queued path is taken only when the answer is Save.
        prompts_->savePaths.push_back({path(QStringLiteral("kept.docx")), SaveFormat::Docx});
        // close() goes through the window's close event, which puts the unsaved question to the
        // prompts.
        openWindows().value(0)->close();
        QCOMPARE(prompts_->asked.value(0), QStringLiteral("unsaved Document1 — source.docx"));
        QCOMPARE(openWindows().isEmpty(), closes);
        // Closing the only window ends the application: it is no longer active and Visible reads
        // false.
        QCOMPARE(isRunning(app), !closes);
        QCOMPARE(QFile::exists(path(QStringLiteral("kept.docx"))), writesFile);
        QCOMPARE(app.get(QStringLiteral("Visible")).toBool(), !closes);
    }

    void closingASavedDocumentAsksNothing() {
        Object document;
        const Object app = visibleWorkingCopy(document);
        // Saving through automation marks the document saved, so closing asks nothing.
        document.call(QStringLiteral("SaveAs2"), {path(QStringLiteral("done.docx"))});
        openWindows().value(0)->close();
        QVERIFY(prompts_->asked.isEmpty());
        QVERIFY(openWindows().isEmpty());
        QVERIFY(!isRunning(app));
    }

    void quitClosesTheWindowWithoutAsking() {
        Object document;
        const Object app = visibleWorkingCopy(document);
        // Quit closes the window without the unsaved question, although the copy was never saved.
        app.call(QStringLiteral("Quit"));
        QVERIFY(openWindows().isEmpty());
        QVERIFY(prompts_->asked.isEmpty());
        QVERIFY(!isRunning(app));
    }

    void rendersStylesRunsListsAndTables() {
        // Passes body, styles and numbering, with an empty fourth entry.
        test::writeDocx(path(QStringLiteral("formatted.docx")),
                        {formattedBody, styles, numbering, {}});
        const auto document = wordproc::Document::open(path(QStringLiteral("formatted.docx")));
        // Renders the model straight into a QTextDocument, with no window.
        const auto page = window::DocumentRenderer::render(*document);

        const QTextBlock title = blockWithText(*page, QStringLiteral("Title"));
        QVERIFY(title.isValid());
        // Outline level 0 becomes heading level 1, and 40 half-points give the 20 pt checked
        // below.
        QCOMPARE(title.blockFormat().headingLevel(), 1);
        QCOMPARE(title.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(*page, QStringLiteral("Title")).fontPointSize(), 20.0);

        const QTextCharFormat styled = formatOf(*page, QStringLiteral("styled"));
        QVERIFY(styled.fontItalic());
        QVERIFY(styled.fontUnderline());
        QCOMPARE(styled.foreground().color(), QColor(Qt::red));
        // sz 30 gives 15 pt. The plain run after it falls back to the default 22, which is 11 pt.
        QCOMPARE(styled.fontPointSize(), 15.0);
        const QTextCharFormat body = formatOf(*page, QStringLiteral("body"));
        QVERIFY(!body.fontItalic());
        QCOMPARE(body.fontPointSize(), 11.0);

        QTextList* bullets = blockWithText(*page, QStringLiteral("dot")).textList();
        QTextList* numbers = blockWithText(*page, QStringLiteral("first")).textList();
        QVERIFY(bullets && numbers);
        QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
        // Both decimal items share one list of two, and the paragraph after the table is in no
        // list.
        QCOMPARE(blockWithText(*page, QStringLiteral("second")).textList(), numbers);
        QCOMPARE(numbers->count(), 2);
        QVERIFY(!blockWithText(*page, QStringLiteral("end")).textList());

        QTextTable* table = firstTable(*page);
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 2);
        // cellAt(1, 1) is the second row and second column, which holds b2.
        const QTextTableCell cell = table->cellAt(1, 1);
        QCOMPARE(QTextCursor(cell.firstCursorPosition().block()).block().text(),
                 QStringLiteral("b2"));
    }

    void rendersPicturesSpacingAndThePage() {
        const QByteArray spacingStyles =
            R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after="160" w:line="360" w:lineRule="auto"/>)"
            R"(</w:pPr></w:pPrDefault></w:docDefaults>)"
            R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="Spaced"><w:basedOn w:val="Normal"/>)"
            R"(<w:pPr><w:spacing w:before="480" w:line="300" w:lineRule="exact"/></w:pPr></w:style>)";
        // The first two picture ids are renamed below to real relationships, and rIdNone stays
        // without one. The section gives a page 11906 twips wide, with margins.
        const QString body =
            QStringLiteral(
                R"(<w:p><w:r><w:t>plain</w:t></w:r></w:p>)"
                R"(<w:p><w:pPr><w:pStyle w:val="Spaced"/></w:pPr><w:r><w:t>spaced</w:t></w:r></w:p>)") +
            inlinePicture("rIdPicture") + inlinePicture("rIdBroken") + inlinePicture("rIdNone") +
            QStringLiteral(
                R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                R"(<w:pgMar w:top="720" w:right="1440" w:bottom="720" w:left="2160"/></w:sectPr>)");
        // Builds the package in memory, so image parts and relationships can be added before the
        // model reads it.
        Package package = test::docxPackage({body, spacingStyles});
        const QString main = QStringLiteral("word/document.xml");
        const QString imageType = QStringLiteral(
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
        package.setPart(QStringLiteral("word/media/blue.png"), pngOfSize(40, 20));
        package.setPart(QStringLiteral("word/media/broken.png"), "not an image");
        // Relationship ids are numbered from rId1 in order of adding. The good image gets rId1 and
        // the broken one gets rId2.
        QCOMPARE(package.addRelationship(main, imageType, QStringLiteral("media/blue.png")),
                 QStringLiteral("rId1"));
        QCOMPARE(package.addRelationship(main, imageType, QStringLiteral("media/broken.png")),
                 QStringLiteral("rId2"));
        package.setPart(
            main, package.part(main).replace("rIdPicture", "rId1").replace("rIdBroken", "rId2"));
        const auto document = Document::fromPackage(package, QStringLiteral("p.docx"));
        const auto page = window::DocumentRenderer::render(*document);

        const QTextBlockFormat plain = blockWithText(*page, QStringLiteral("plain")).blockFormat();
        QCOMPARE(plain.bottomMargin(), 160 / 15.0); // twips to pixels at 96 per inch
        QCOMPARE(plain.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(plain.lineHeight(), 150.0);
        const QTextBlockFormat spaced =
            blockWithText(*page, QStringLiteral("spaced")).blockFormat();
        QCOMPARE(spaced.topMargin(), 32.0);
        QCOMPARE(spaced.bottomMargin(), 160 / 15.0); // from the defaults
        QCOMPARE(spaced.lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(spaced.lineHeight(), 20.0);

        const auto images = imagesOn(*page);
        // All three pictures take their extent's size, whether or not their image loads.
        QCOMPARE(images.size(), std::size_t(3));
        for (const QTextImageFormat& image : images) {
            QCOMPARE(image.width(), 192.0);
            QCOMPARE(image.height(), 96.0);
        }
        const QImage shown =
            page->resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
        QCOMPARE(shown.size(), QSize(40, 20)); // the package's image, drawn at the extent
        // The undecodable part and the missing relationship both get a placeholder at the extent's
        // own size.
        for (std::size_t i : {1u, 2u}) {
            const QImage placeholder =
                page->resource(QTextDocument::ImageResource, QUrl(images[i].name()))
                    .value<QImage>();
            QCOMPARE(placeholder.size(), QSize(192, 96));
        }

        // 11906 twips is about 793.7 pixels. The left margin of 2160 is 144, the right of 1440 is
        // 96, and the top of 720 is 48.
        QCOMPARE(page->textWidth(), 11906 / 15.0);
        const QTextFrameFormat frame = page->rootFrame()->frameFormat();
        QCOMPARE(frame.leftMargin(), 144.0);
        QCOMPARE(frame.rightMargin(), 96.0);
        QCOMPARE(frame.topMargin(), 48.0);
    }

    void statusBarTellsWhatWasRemoved() {
        Object document;
        // These are the two paragraphs deleted by windowWithRemovals.
        QCOMPARE(windowWithRemovals(document)->removalSummary(),
                 QStringLiteral("2 paragraphs removed"));
        // Resets state within the test, so the second application opens in a fresh registry.
        cleanup();
        init();
        // An unedited copy still reports that nothing was removed.
        visibleWorkingCopy(document);
        QCOMPARE(openWindows().value(0)->removalSummary(), QStringLiteral("No duplicates removed"));
    }

    void describesCounts_data() {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("text");
        // Zero counts give an empty string. A count of 1 takes the singular, and both counts are
        // joined by a comma.
        QTest::newRow("none") << 0 << 0 << "";
        QTest::newRow("one paragraph") << 1 << 0 << "1 paragraph removed";
        QTest::newRow("words") << 0 << 57 << "57 words removed";
        QTest::newRow("both") << 12 << 1 << "12 paragraphs removed, 1 word removed";
    }

    void describesCounts() {
        QFETCH(int, paragraphs);
        QFETCH(int, words);
        QFETCH(QString, text);
        QCOMPARE(describeRemovals({paragraphs, words}), text);
    }

    void showsAndVisitsTheRemovedText() {
        Object document;
        auto* window = windowWithRemovals(document);
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window)); // shortcuts go to the active window
        // Before F8, only the kept paragraphs show.
        QCOMPARE(window->page()->toPlainText(), QStringLiteral("a\nb\nc"));
        QVERIFY(window->removalsOnPage().empty());

        QTest::keyClick(window, Qt::Key_F8); // shows the removals and goes to the first
        const QString shown = window->page()->toPlainText();
        // The first removal shows as a¶. The second was the last paragraph, so it shows as c's
        // paragraph mark followed by b; that is why c carries a pilcrow.
        QCOMPARE(shown, QStringLiteral("a\nb\na\u00B6\nc\u00B6\nb"));
        QCOMPARE(window->removalsOnPage().size(), std::size_t(2));
        // Returns the page text between the view's highlight start and end.
        auto highlighted = [&] {
            const auto* view = window->pageView();
            return shown.mid(view->highlightStart(), view->highlightEnd() - view->highlightStart());
        };
        QCOMPARE(highlighted(), QStringLiteral("a\u00B6"));
        QTextCursor removed(const_cast<QTextDocument*>(window->page()));
        // One past the highlight start lies inside the removed text, which is struck out in red.
        removed.setPosition(window->pageView()->highlightStart() + 1);
        QVERIFY(removed.charFormat().fontStrikeOut());
        QCOMPARE(removed.charFormat().foreground().color(), QColor(Qt::red));

        // The second F8 moves to the removal that spans c's mark and b.
        QTest::keyClick(window, Qt::Key_F8);
        QCOMPARE(highlighted(), QStringLiteral("\u00B6\nb"));
        QTest::keyClick(window, Qt::Key_F8); // stays on the last
        QCOMPARE(highlighted(), QStringLiteral("\u00B6\nb"));
        // Shift+F8 goes back to the first removal.
        QTest::keyClick(window, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(highlighted(), QStringLiteral("a\u00B6"));

        // Hiding removals brings back the kept-only text.
        window->setRemovedTextShown(false);
        QCOMPARE(window->page()->toPlainText(), QStringLiteral("a\nb\nc"));
    }

    // Deciding by keys: Ctrl+R puts the visited removal back, F8 passes it, Ctrl+Z and Ctrl+Y
    // undo and redo, a click picks a restored one for Ctrl+Shift+R; saves follow the choice.
    void restoresAndRemovesAgainByKeys() {
        Object document;
        auto* window = windowWithRemovals(document);
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto shownText = [&] { return window->page()->toPlainText(); };
        const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(window, key, modifiers);
        };

        keys(Qt::Key_F8);
        keys(Qt::Key_R, Qt::ControlModifier);
        // Restoring one of the two removals changes the summary and marks the document unsaved.
        QCOMPARE(window->removalSummary(), QStringLiteral("1 of 2 paragraphs removed, 1 restored"));
        QVERIFY(!document.get(QStringLiteral("Saved")).toBool());
        QCOMPARE(shownText(), QStringLiteral("a\nb\na\u00B6\nc\u00B6\nb"));
        QVERIFY(window->currentRemoval() && window->currentRemoval()->restored);
        QTextCursor restored(const_cast<QTextDocument*>(window->page()));
        restored.setPosition(window->currentRemoval()->start + 1);
        QVERIFY(!restored.charFormat().fontStrikeOut());
        // Restored text is underlined and no longer struck out.
        QVERIFY(restored.charFormat().fontUnderline());

        keys(Qt::Key_F8); // passes the restored one: the other removal
        QCOMPARE(window->currentRemoval()->restored, false);
        QCOMPARE(window->currentRemoval()->number, 2);
        window->setRemovedTextShown(false);
        // With removals hidden, the restored a shows as kept text between b and c.
        QCOMPARE(shownText(), QStringLiteral("a\nb\na\nc"));

        // Undo takes back the restore, and redo applies it again.
        keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownText(), QStringLiteral("a\nb\nc"));
        QCOMPARE(window->removalSummary(), QStringLiteral("2 paragraphs removed"));
        keys(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shownText(), QStringLiteral("a\nb\na\nc"));

        window->setRemovedTextShown(true);
        const auto removals = window->removalsOnPage();
        const auto put = std::find_if(removals.begin(), removals.end(),
                                      [](const auto& removal) { return removal.restored; });
        QVERIFY(put != removals.end());
        // Emitting pressed at a position inside the restored removal selects it, as a click would.
        // The restored one is removal number 1.
        emit window->pageView()->pressed(put->slice, put->start + 1);
        QCOMPARE(window->currentRemoval()->number, 1);
        // Ctrl+Shift+R removes the picked restored paragraph again, so the summary is back to two
        // removals.
        keys(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->removalSummary(), QStringLiteral("2 paragraphs removed"));
        keys(Qt::Key_Z, Qt::ControlModifier); // back to the first put back

        // The false field asks for no tracked changes, so kept.docx holds the decided text,
        // including the restored a.
        prompts_->savePaths.push_back({path(QStringLiteral("kept.docx")), SaveFormat::Docx, false});
        QVERIFY(window->saveAs());
        const auto plain = Document::open(path(QStringLiteral("kept.docx")));
        QCOMPARE(plain->text(plain->content()), QStringLiteral("a\rb\ra\rc\r"));
        prompts_->savePaths.push_back(
            {path(QStringLiteral("tracked.docx")), SaveFormat::Docx, true});
        // With tracking on, only the removal still made is written as a tracked deletion.
        QVERIFY(window->saveAs());
        const auto tracked = Document::open(path(QStringLiteral("tracked.docx")));
        const QByteArray xml = tracked->package().part(QStringLiteral("word/document.xml"));
        QCOMPARE(xml.count("<w:delText>"), 1); // only the removal still made
        QCOMPARE(xml.indexOf("vandrel-"), -1);

        // Triggers the matching action in every menu of the bar. A top-level action without a menu
        // contributes no items.
        const auto restoreAll = [&] {
            for (QAction* menu : window->menuBar()->actions())
                for (QAction* action : menu->menu() ? menu->menu()->actions() : QList<QAction*>{})
                    if (action->text() == QStringLiteral("Restore A&ll Removals"))
                        action->trigger();
        };
        restoreAll();
        // Restoring all leaves nothing removed, so all five paragraphs show with removals hidden.
        QCOMPARE(window->removalSummary(), QStringLiteral("0 of 2 paragraphs removed, 2 restored"));
        window->setRemovedTextShown(false);
        QCOMPARE(shownText(), QStringLiteral("a\nb\na\nc\nb"));
    }

    // Open in Word Processor writes the document as decided to a .docx of its own, tracked when
    // the setting says so, and has the desktop open it; the window's document stays unsaved
    // and the source is never the file written.
    void opensTheDocumentAsItStandsInTheWordProcessor() {
        Object document;
        auto* window = windowWithRemovals(document);
        QVERIFY(window);
        const QString title = window->windowTitle();
        // Goes to the first removal and restores it, so the decided text is a, b, a, c.
        window->nextRemoval();
        window->restoreThisRemoval();
        // Takes the first prompt record beginning with "open ", clears the record, and returns the
        // path after those five characters.
        const auto openedFile = [&] {
            const QString line = prompts_->asked.filter(QStringLiteral("open ")).value(0);
            prompts_->asked.clear();
            return line.mid(5);
        };

        window->openInWordProcessor();
        const QString plain = openedFile();
        // By default the file goes to the system temporary folder, with a .docx suffix.
        QVERIFY2(plain.startsWith(QDir::tempPath() + u'/'), qPrintable(plain));
        QCOMPARE(QFileInfo(plain).suffix(), QStringLiteral("docx"));
        const auto written = Document::open(plain);
        QCOMPARE(written->text(written->content()), QStringLiteral("a\rb\ra\rc\r"));
        QVERIFY(!document.get(QStringLiteral("Saved")).toBool());
        QCOMPARE(window->windowTitle(), title);

        // With the tracked preference on, a different file is written, holding the one remaining
        // removal as a tracked deletion.
        prompts_->preferences[QStringLiteral("Open With Removals Tracked")] = true;
        window->openInWordProcessor();
        const QString tracked = openedFile();
        QVERIFY(tracked != plain);
        QCOMPARE(Document::open(tracked)
                     ->package()
                     .part(QStringLiteral("word/document.xml"))
                     .count("<w:delText>"),
                 1);

        // When the desktop cannot open the file, the window shows an error naming the file.
        prompts_->desktopOpens = false;
        window->openInWordProcessor();
        QVERIFY(prompts_->asked.last().startsWith(QStringLiteral("error Cannot open \"")));
        QVERIFY(prompts_->asked.last().contains(QStringLiteral("no application")));

        prompts_->desktopOpens = true;
        // With naming on, the first answer is a link to the source and is refused with an
        // explanation. The second has no extension and gets .docx. The source's bytes must stay
        // the same.
        prompts_->preferences[QStringLiteral("Ask for a Name When Opening")] = true;
        QFile::link(path(QStringLiteral("source.docx")), path(QStringLiteral("link.docx")));
        const QByteArray before = [&] {
            QFile file(path(QStringLiteral("source.docx")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        prompts_->savePaths.push_back({path(QStringLiteral("link.docx")), SaveFormat::Docx, false});
        prompts_->savePaths.push_back({path(QStringLiteral("mine")), SaveFormat::Docx, false});
        window->openInWordProcessor();
        QVERIFY(prompts_->asked.filter(QStringLiteral("it is the source document")).size() == 1);
        QCOMPARE(prompts_->asked.last(),
                 QStringLiteral("open ") + path(QStringLiteral("mine.docx")));
        QFile again(path(QStringLiteral("source.docx")));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), before);
    }

    void zoomsWithKeysAndWheel() {
        Object document;
        visibleWorkingCopy(document);
        auto* window = openWindows().value(0);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* view = window->pageView();
        const QSize actual = view->widget()->size();
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        // Ctrl+Plus steps to 1.25 and scales the page widget's width by the same factor.
        QCOMPARE(view->zoom(), 1.25);
        QCOMPARE(view->widget()->width(), qRound(actual.width() * 1.25));
        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->zoom(), 1.0);
        QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(view->zoom(), 0.8);
        // Twenty steps out stop at minimumZoom rather than going lower.
        for (int i = 0; i < 20; ++i)
            view->zoomOut();
        QCOMPARE(view->zoom(), window::PageView::minimumZoom);
    }

    // Keys a reader of a long result expects: Ctrl+End and Ctrl+Home, sent to the window.
    void ctrlEndAndCtrlHomeGoToTheEndAndTheStart() {
        QString body;
        // Two hundred paragraphs make the page taller than the view, so the scroll bar has a
        // range.
        for (int i = 0; i < 200; ++i)
            body += QStringLiteral("<w:p><w:r><w:t>line %1</w:t></w:r></w:p>").arg(i);
        Object document;
        visibleWorkingCopy(document, body);
        auto* window = openWindows().value(0);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QScrollBar* bar = window->pageView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Sent to the focus widget, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->minimum());
    }

    // Every menu item can be reached from the keyboard, each by a letter of its own.
    void everyMenuItemHasItsOwnAccessKey() {
        Object document;
        visibleWorkingCopy(document);
        auto* window = openWindows().value(0);
        // In each menu, every non-separator item needs an ampersand. The lowercased letter after
        // it must differ from every other item's letter in that menu.
        for (QAction* menu : window->menuBar()->actions()) {
            QSet<QChar> keys;
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const qsizetype amp = item->text().indexOf(QChar(u'&'));
                QVERIFY2(amp >= 0, qPrintable(item->text()));
                const QChar key = item->text().at(amp + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(item->text()));
                keys.insert(key);
            }
        }
    }

    void saveAsProposesACleanedNameBesideTheSource() {
        Object document;
        windowWithRemovals(document);
        // The first prompt proposes the source's name with " (cleaned)" added, in the source's
        // folder, and offers tracking.
        openWindows().value(0)->saveAs();
        QCOMPARE(prompts_->asked.value(0), QStringLiteral("save as ") +
                                               path(QStringLiteral("source (cleaned).docx")) +
                                               QStringLiteral(" (tracking offered)"));
    }

    void theSaveAsDialogStartsAtTheProposalAndOffersTracking_data() {
        QTest::addColumn<bool>("offer");
        QTest::addColumn<bool>("tick");
        QTest::newRow("ticked") << true << true;
        QTest::newRow("left alone") << true << false;
        QTest::newRow("nothing to track") << false << true;
    }

    void theSaveAsDialogStartsAtTheProposalAndOffersTracking() {
        QFETCH(bool, offer);
        QFETCH(bool, tick);
        const QString proposed = path(QStringLiteral("notes (cleaned).docx"));
        // Read and answered from inside the dialog's loop; checked once it has returned.
        QString directory;
        bool hasCheckBox = false;
        bool checkBoxShown = false;
        // Fires once the modal dialog's event loop runs. It reads the starting folder, sets the
        // tracking box, selects the proposal and accepts.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            directory = QDir(dialog->directory()).absolutePath();
            if (auto* track = dialog->findChild<QCheckBox*>()) {
                hasCheckBox = true;
                checkBoxShown = track->isVisibleTo(dialog);
                track->setChecked(tick);
            }
            dialog->selectFile(proposed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // askSavePath runs the modal dialog, which the timer answers from inside.
        const auto target = window::QtWindowPrompts().askSavePath(nullptr, proposed, offer);
        // The dialog starts in the proposal's folder.
        QCOMPARE(directory, QDir(folder_.path()).absolutePath());
        QVERIFY(hasCheckBox);
        // The box exists either way but is shown only when tracking is offered.
        QCOMPARE(checkBoxShown, offer);
        QVERIFY(target);
        QCOMPARE(target->path, proposed);
        QCOMPARE(target->format, SaveFormat::Docx);
        QCOMPARE(target->trackRemovals, offer && tick); // a hidden box counts for nothing
    }

    // A name's known extension decides the format whatever the type box says; any other name
    // gets the chosen type's extension. Never a file whose content contradicts its name.
    void aTypedNameDecidesTheFormat_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("format");
        // Each chosen type is paired with all five extensions, an unknown one and none. That gives
        // 5 × 7 = 35 rows, plus the upper-case row.
        const std::vector<SaveFormat> formats{SaveFormat::Docx, SaveFormat::Text, SaveFormat::Odt,
                                              SaveFormat::Doc, SaveFormat::Rtf};
        for (SaveFormat chosen : formats) {
            const QString type = suffixOf(chosen);
            for (SaveFormat named : formats) {
                const QString name = QStringLiteral("x.") + suffixOf(named);
                QTest::addRow("%s typed as %s", qPrintable(name), qPrintable(type))
                    << int(chosen) << name << name << int(named);
            }
            QTest::addRow("unknown extension as %s", qPrintable(type))
                << int(chosen) << QStringLiteral("notes.v2") << QStringLiteral("notes.v2.") + type
                << int(chosen);
            QTest::addRow("no extension as %s", qPrintable(type))
                << int(chosen) << QStringLiteral("notes") << QStringLiteral("notes.") + type
                << int(chosen);
        }
        // Extensions match without regard to case, so X.DOCX stays as typed and is written as a
        // .docx.
        QTest::newRow("upper-case extension") << int(SaveFormat::Text) << QStringLiteral("X.DOCX")
                                              << QStringLiteral("X.DOCX") << int(SaveFormat::Docx);
    }

    void aTypedNameDecidesTheFormat() {
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, format);
        // The proposal selects its type; the user then types a name over the proposed one.
        const QString proposed =
            path(QStringLiteral("notes (cleaned).") + suffixOf(SaveFormat(chosen)));
        QString shownType;
        bool trackable = false;
        // Clicks the tracking box when the chosen type enables it, then types the new name. It
        // records whether the box is still enabled for the typed name's format.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownType = dialog->selectedNameFilter();
            auto* track = dialog->findChild<QCheckBox*>();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (track->isEnabled())
                QTest::mouseClick(track, Qt::LeftButton);
            name->selectAll();
            QTest::keyClicks(name, typed);
            trackable = track->isEnabled();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto target = window::QtWindowPrompts().askSavePath(nullptr, proposed, true);
        // The proposal's extension selects the matching name filter.
        QVERIFY(shownType.endsWith(QStringLiteral("(*.") + suffixOf(SaveFormat(chosen)) + u')'));
        QVERIFY(target);
        QCOMPARE(target->path, path(written));
        QCOMPARE(int(target->format), format);
        // Ticked while the type allowed it: it holds for the format written, never for .txt.
        const bool tracked =
            SaveFormat(chosen) != SaveFormat::Text && format != int(SaveFormat::Text);
        // The box follows the typed name and is disabled only for a .txt.
        QCOMPARE(trackable, format != int(SaveFormat::Text));
        QCOMPARE(target->trackRemovals, tracked);
    }

    // The window holds any answer to the same rule: a .txt source's result saved as "x.docx"
    // while the type still says Plain Text is a .docx, titled so.
    void theWindowWritesTheFormatItsNameSays_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("package");
        QTest::newRow("docx named, text chosen")
            << "x.docx" << int(SaveFormat::Text) << "x.docx" << true;
        QTest::newRow("txt named, docx chosen")
            << "x.txt" << int(SaveFormat::Docx) << "x.txt" << false;
        QTest::newRow("unknown extension")
            << "notes.v2" << int(SaveFormat::Docx) << "notes.v2.docx" << true;
        QTest::newRow("no extension") << "notes" << int(SaveFormat::Text) << "notes.txt" << false;
    }

    void theWindowWritesTheFormatItsNameSays() {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, written);
        QFETCH(bool, package);
        // A plain-text source of three lines, two of them the same; no cleaning runs on the copy.
        writeFile(path(QStringLiteral("list.txt")), "a\nb\na\n");
        Object document;
        visibleWorkingCopyOf(document, path(QStringLiteral("list.txt")));
        prompts_->savePaths.push_back({path(typed), SaveFormat(chosen)});
        auto* window = openWindows().value(0);
        QVERIFY(window->saveAs());
        QCOMPARE(window->windowTitle(), written + QStringLiteral(" - Vandrel"));
        // A .docx package begins with PK; plain text does not.
        QCOMPARE(readFile(path(written)).startsWith("PK"), package);
        // When an extension is added, no file with the bare typed name is written.
        if (written != typed)
            QVERIFY(!QFile::exists(path(typed)));
        const auto reloaded = Document::open(path(written));
        // All four outputs reload to the same three paragraphs.
        QCOMPARE(reloaded->text(reloaded->content()), QStringLiteral("a\rb\ra\r"));
    }

    // The message names the whole path that failed and why, not only the file name.
    void aFailedSaveNamesThePathAndTheReason() {
        Object document;
        auto* window = windowWithRemovals(document);
        // A folder that does not exist inside the test folder.
        const QString target = path(QStringLiteral("gone/result.docx"));
        prompts_->savePaths.push_back({target, SaveFormat::Docx, false});
        QVERIFY(!window->saveAs());
        // asked[0] is the save-as question; asked[1] is the error with the full path and its
        // folder.
        QCOMPARE(prompts_->asked.value(1),
                 QStringLiteral("error Cannot save \"%1\": its folder \"%2\" does not exist.")
                     .arg(target, path(QStringLiteral("gone"))));
    }

    // An installed sample's folder belongs to the system: the result goes to the user's
    // documents instead, under the same proposed name.
    void saveAsProposesTheDocumentsFolderWhenTheSourcesCannotBeWritten() {
        // Makes the test folder count as unwritable through the check installed in init.
        readOnlyFolder_ = QDir(folder_.path()).absolutePath();
        Object document;
        windowWithRemovals(document)->saveAs();
        QCOMPARE(prompts_->asked.value(0),
                 QStringLiteral("save as ") +
                     QDir(documents_.path()).filePath(QStringLiteral("source (cleaned).docx")) +
                     QStringLiteral(" (tracking offered)"));
    }

    // A failed save says where and why, then asks again with the name the user gave, in the
    // documents folder when its own cannot be written; nothing is lost while the user tries.
    void aFailedSaveIsReportedAndAskedAgain() {
        Object document;
        auto* window = windowWithRemovals(document);
        const QString gone = path(QStringLiteral("gone/first.docx"));
        prompts_->savePaths.push_back({gone, SaveFormat::Docx});
        // The second answer asks for a tracked .txt, which fails as well.
        prompts_->savePaths.push_back({path(QStringLiteral("second.txt")), SaveFormat::Text, true});
        QVERIFY(!window->saveAs());
        // The missing folder is reported, then the typed name is proposed again in the documents
        // folder. The .txt error follows, then the same .txt path is proposed again. The record
        // ends there, and saveAs returned false.
        QCOMPARE(prompts_->asked.mid(1),
                 QStringList({QStringLiteral("error Cannot save \"%1\": its folder \"%2\" does "
                                             "not exist.")
                                  .arg(gone, path(QStringLiteral("gone"))),
                              QStringLiteral("save as %1 (tracking offered)")
                                  .arg(QDir(documents_.path()).filePath("first.docx")),
                              QStringLiteral("error Cannot save \"%1\": removals cannot be "
                                             "saved as tracked changes in a .txt document.")
                                  .arg(path(QStringLiteral("second.txt"))),
                              QStringLiteral("save as %1 (tracking offered)")
                                  .arg(path(QStringLiteral("second.txt")))}));
        // Nothing was written, so the document stays unsaved and the title keeps the working-copy
        // name.
        QVERIFY(!document.get(QStringLiteral("Saved")).toBool());
        QCOMPARE(window->windowTitle(), QStringLiteral("Document1 — source.docx - Vandrel"));

        // Closing still asks, and a failed save there keeps the window.
        prompts_->asked.clear();
        prompts_->unsavedAnswers.push_back(window::UnsavedAnswer::Save);
        prompts_->savePaths.push_back({path(QStringLiteral("gone/kept.docx")), SaveFormat::Docx});
        // close() returns false because the save chosen at the question fails, so the window
        // stays.
        QVERIFY(!window->close());
        QCOMPARE(prompts_->asked.value(0), QStringLiteral("unsaved Document1 — source.docx"));
        // Entries 1 and 2 are the save-as question and the missing-folder error. Entry 3 proposes
        // kept.docx in the documents folder.
        QCOMPARE(prompts_->asked.value(3),
                 QStringLiteral("save as %1 (tracking offered)")
                     .arg(QDir(documents_.path()).filePath(QStringLiteral("kept.docx"))));
        QCOMPARE(openWindows(), {window});
    }

    // A save through LibreOffice writes a .docx first: its failure leaves the document unsaved.
    void aFailedSaveThroughLibreOfficeLeavesTheDocumentUnsaved() {
        // Skips when the soffice executable cannot be found on the path.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        Object document;
        auto* window = windowWithRemovals(document);
        // The target's folder does not exist.
        prompts_->savePaths.push_back({path(QStringLiteral("gone/result.odt")), SaveFormat::Odt});
        QVERIFY(!window->saveAs());
        QVERIFY(prompts_->asked.value(1).startsWith(QStringLiteral("error Cannot save")));
        QVERIFY(!document.get(QStringLiteral("Saved")).toBool());
    }

    void savesAnOdtThroughLibreOfficeWithTheRemovalsTracked() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        Object document;
        auto* window = windowWithRemovals(document);
        const QString odt = path(QStringLiteral("tracked.odt"));
        prompts_->savePaths.push_back({odt, SaveFormat::Odt, true});
        QVERIFY(window->saveAs());
        QFile file(odt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("PK"));
        // An OpenDocument text package carries its mimetype string.
        QVERIFY(bytes.contains("application/vnd.oasis.opendocument.text"));
        // The title's first word is the saved file name.
        QCOMPARE(window->windowTitle().section(u' ', 0, 0), QStringLiteral("tracked.odt"));
    }

    void savesRemovalsAsTrackedChangesOnlyInADocx() {
        Object document;
        auto* window = windowWithRemovals(document);
        prompts_->savePaths.push_back(
            {path(QStringLiteral("tracked.txt")), SaveFormat::Text, true});
        // A tracked .txt is refused before anything is written.
        QVERIFY(!window->saveAs());
        QCOMPARE(prompts_->asked.value(1),
                 QStringLiteral("error Cannot save \"%1\": removals cannot be saved as tracked "
                                "changes in a .txt document.")
                     .arg(path(QStringLiteral("tracked.txt"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("tracked.txt"))));

        prompts_->savePaths.push_back(
            {path(QStringLiteral("tracked.docx")), SaveFormat::Docx, true});
        QVERIFY(window->saveAs());
        const auto saved = Document::open(path(QStringLiteral("tracked.docx")));
        // The model's text leaves out deleted text, so the paragraphs that held the removed a and
        // b read empty.
        QCOMPARE(saved->text(saved->content()), QStringLiteral("a\rb\r\rc\r\r"));
        const QByteArray xml = saved->package().part(QStringLiteral("word/document.xml"));
        QCOMPARE(xml.count("<w:delText>"), 2);
        QCOMPARE(xml.count("w:author=\"Vandrel\""), 4);
        // A successful tracked save marks the document saved.
        QVERIFY(document.get(QStringLiteral("Saved")).toBool());
    }
};

// Creates the QApplication the widgets need, and runs every private slot as a test with init and
// cleanup around each.
QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
