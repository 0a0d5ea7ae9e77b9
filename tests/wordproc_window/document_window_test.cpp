// The document window, offscreen: opened by Visible, Save As, the unsaved-changes question,
// and the rendering of formatting, lists and tables.

#include "automation/error.h"
#include "automation/variant.h"
#include "docx_package.h"
#include "scripted_prompts.h"
#include "wordproc/objects/backend.h"
#include "wordproc/objects/window_hook.h"
#include "wordproc/window/document_renderer.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using namespace wordproc;
using automation::Object;
using automation::Variant;

namespace {

const QString sourceBody = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>strong</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>second</w:t></w:r></w:p>)");

const QByteArray styles =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="40"/></w:rPr></w:style>)";

const QByteArray numbering =
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>)";

QString listItem(int numId, const char* text) {
    return QStringLiteral(
               R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="%1"/></w:numPr></w:pPr><w:r><w:t>%2</w:t></w:r></w:p>)")
        .arg(numId)
        .arg(QLatin1String(text));
}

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

QTextBlock blockWithText(const QTextDocument& page, const QString& text) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block;
    return {};
}

QTextCharFormat formatOf(const QTextDocument& page, const QString& text) {
    const QTextCursor found = page.find(text);
    return found.charFormat();
}

QTextTable* firstTable(const QTextDocument& page) {
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (auto* table = cursor.currentTable())
            return table;
    }
    return nullptr;
}

} // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    automation::ClassRegistry registry_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;

    QString path(const QString& name) const { return folder_.filePath(name); }

    static QList<window::DocumentWindow*> openWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<window::DocumentWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<window::DocumentWindow*>(widget);
                window && window->isVisible())
                windows << window;
        return windows;
    }

    bool isRunning(const Object& app) const {
        try {
            return registry_.activeObject(QStringLiteral("Word.Application")) == app;
        } catch (const automation::Error&) {
            return false;
        }
    }

    // The batch run's working copy of a source document, made visible.
    Object visibleWorkingCopy(Object& document, const QString& body = sourceBody) {
        test::writeDocx(path(QStringLiteral("source.docx")), {body});
        const Object app = registry_.create(QStringLiteral("Word.Application"));
        const Object documents = app.get(QStringLiteral("Documents")).toObject();
        const Object source =
            documents.call(QStringLiteral("Open"), {path(QStringLiteral("source.docx"))})
                .toObject();
        document = documents.call(QStringLiteral("add")).toObject();
        document.get(QStringLiteral("Content"))
            .toObject()
            .put(QStringLiteral("FormattedText"), source.get(QStringLiteral("Content"))
                                                      .toObject()
                                                      .get(QStringLiteral("FormattedText")));
        source.call(QStringLiteral("Close"));
        app.put(QStringLiteral("Visible"), true);
        return app;
    }

private slots:
    void init() {
        registry_.clear();
        objects::registerWordBackend(registry_);
        prompts_ = std::make_shared<test::ScriptedPrompts>();
        window::installDocumentWindows(prompts_);
    }

    void cleanup() {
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
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Document1 - Vandrel"));
        QCOMPARE(windows[0]->page()->toPlainText(), QStringLiteral("plain strong\nsecond"));
        QVERIFY(windows[0]->notice().isEmpty());
        QVERIFY(isRunning(app));
    }

    void tablesShownAsParagraphsAreNoted() {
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
        QCOMPARE(reloaded->text(reloaded->content()), QStringLiteral("plain strong\rsecond\r"));
        QVERIFY(document.get(QStringLiteral("Saved")).toBool());
    }

    void closingWithUnsavedChangesAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("writesFile");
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
        prompts_->savePaths.push_back({path(QStringLiteral("kept.docx")), SaveFormat::Docx});
        openWindows().value(0)->close();
        QCOMPARE(prompts_->asked.value(0), QStringLiteral("unsaved Document1"));
        QCOMPARE(openWindows().isEmpty(), closes);
        QCOMPARE(isRunning(app), !closes);
        QCOMPARE(QFile::exists(path(QStringLiteral("kept.docx"))), writesFile);
        QCOMPARE(app.get(QStringLiteral("Visible")).toBool(), !closes);
    }

    void closingASavedDocumentAsksNothing() {
        Object document;
        const Object app = visibleWorkingCopy(document);
        document.call(QStringLiteral("SaveAs2"), {path(QStringLiteral("done.docx"))});
        openWindows().value(0)->close();
        QVERIFY(prompts_->asked.isEmpty());
        QVERIFY(openWindows().isEmpty());
        QVERIFY(!isRunning(app));
    }

    void quitClosesTheWindowWithoutAsking() {
        Object document;
        const Object app = visibleWorkingCopy(document);
        app.call(QStringLiteral("Quit"));
        QVERIFY(openWindows().isEmpty());
        QVERIFY(prompts_->asked.isEmpty());
        QVERIFY(!isRunning(app));
    }

    void rendersStylesRunsListsAndTables() {
        test::writeDocx(path(QStringLiteral("formatted.docx")),
                        {formattedBody, styles, numbering, {}});
        const auto document = wordproc::Document::open(path(QStringLiteral("formatted.docx")));
        const auto page = window::DocumentRenderer::render(*document);

        const QTextBlock title = blockWithText(*page, QStringLiteral("Title"));
        QVERIFY(title.isValid());
        QCOMPARE(title.blockFormat().headingLevel(), 1);
        QCOMPARE(title.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(*page, QStringLiteral("Title")).fontPointSize(), 20.0);

        const QTextCharFormat styled = formatOf(*page, QStringLiteral("styled"));
        QVERIFY(styled.fontItalic());
        QVERIFY(styled.fontUnderline());
        QCOMPARE(styled.foreground().color(), QColor(Qt::red));
        QCOMPARE(styled.fontPointSize(), 15.0);
        const QTextCharFormat body = formatOf(*page, QStringLiteral("body"));
        QVERIFY(!body.fontItalic());
        QCOMPARE(body.fontPointSize(), 11.0);

        QTextList* bullets = blockWithText(*page, QStringLiteral("dot")).textList();
        QTextList* numbers = blockWithText(*page, QStringLiteral("first")).textList();
        QVERIFY(bullets && numbers);
        QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
        QCOMPARE(blockWithText(*page, QStringLiteral("second")).textList(), numbers);
        QCOMPARE(numbers->count(), 2);
        QVERIFY(!blockWithText(*page, QStringLiteral("end")).textList());

        QTextTable* table = firstTable(*page);
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 2);
        const QTextTableCell cell = table->cellAt(1, 1);
        QCOMPARE(QTextCursor(cell.firstCursorPosition().block()).block().text(),
                 QStringLiteral("b2"));
    }
};

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
