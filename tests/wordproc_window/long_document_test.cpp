// The result window of a document of many slices, offscreen: what is laid out only when seen
// must still be found, shown in its place, reached at the end and saved whole.

#include "automation/variant.h"
#include "docx_package.h"
#include "filename/native_files.h"
#include "scripted_prompts.h"
#include "wordproc/objects/backend.h"
#include "wordproc/objects/window_hook.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"
#include "wordproc/window/page_view.h"
#include "wordproc/window/sliced_page.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <QtTest>

using namespace wordproc;
using automation::Object;

namespace {

// Enough paragraphs that the window keeps fewer slices than the page has.
constexpr int lineCount = 3300;
// Where a paragraph that the window shows removed stands: before line n.
const std::vector<int> extrasBefore{3, 1700, 3290};

QString extraText(std::size_t index) {
    return QStringLiteral("extra %1").arg(QChar(char16_t(u'A' + index)));
}

// "line 0" to the last line, the extras among them; the lines near the end wrap over several
// lines each, so that heights guessed from the first slices are wrong there.
QString longBody() {
    QString body;
    for (int i = 0; i < lineCount; ++i) {
        for (std::size_t e = 0; e < extrasBefore.size(); ++e)
            if (extrasBefore[e] == i)
                body += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(extraText(e));
        const QString tail = i >= lineCount - 200 ? QStringLiteral(" words").repeated(120) : "";
        body += QStringLiteral("<w:p><w:r><w:t>line %1%2</w:t></w:r></w:p>").arg(i).arg(tail);
    }
    return body;
}

QString lineText(int i) {
    return QStringLiteral("line %1").arg(i);
}

// Items "item 1" to "item 260" of one list, a plain paragraph after the 200th, and then a
// second list of "other 1" to "other 3": several slices of list items.
QString listBody() {
    const auto item = [](int numId, const QString& text) {
        return QStringLiteral(R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="%1"/>)"
                              R"(</w:numPr></w:pPr><w:r><w:t>%2</w:t></w:r></w:p>)")
            .arg(numId)
            .arg(text);
    };
    QString body;
    for (int i = 1; i <= 260; ++i) {
        if (i == 201)
            body += QStringLiteral("<w:p><w:r><w:t>interruption</w:t></w:r></w:p>");
        body += item(1, QStringLiteral("item %1").arg(i));
    }
    for (int i = 1; i <= 3; ++i)
        body += item(2, QStringLiteral("other %1").arg(i));
    return body;
}

QByteArray listNumbering(const QByteArray& format) {
    return R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val=")" + format +
           R"("/></w:lvl></w:abstractNum>)"
           R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/>)"
           R"(</w:lvl></w:abstractNum>)"
           R"(<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num>)"
           R"(<w:num w:numId="2"><w:abstractNumId w:val="2"/></w:num>)";
}

// The paragraph of the slices whose text ends with `text`, laid out, and its slice.
std::pair<QTextBlock, int> paragraphEndingWith(window::SlicedPage& page, const QString& text) {
    for (int slice = 0; slice < page.sliceCount(); ++slice) {
        const QTextDocument& laidOut = page.laidOut(slice);
        for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next())
            if (block.text().endsWith(text))
                return {block, slice};
    }
    return {};
}

bool isBulleted(const QTextList& list) {
    const auto style = list.format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// What the paragraph shows before its text: the list's marker, or a number written in it.
QString markerOf(const QTextBlock& block, const QString& text) {
    if (const QTextList* list = block.textList())
        return isBulleted(*list) ? QStringLiteral("bullet") : list->itemText(block);
    return block.text().chopped(text.size()).trimmed();
}

// Where the paragraph's text starts across the page.
double textLeft(const QTextBlock& block, const QString& text) {
    const int at = block.text().size() - text.size();
    return block.layout()->position().x() + block.layout()->lineAt(0).cursorToX(at);
}

} // namespace

class LongDocumentTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    automation::ClassRegistry registry_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    Object app_;
    Object document_;

    QString path(const QString& name) const { return folder_.filePath(name); }

    // The working copy of the long document with its extras deleted, in its window.
    window::DocumentWindow* windowOfLongResult() {
        app_ = registry_.create(QStringLiteral("Word.Application"));
        const Object documents = app_.get(QStringLiteral("Documents")).toObject();
        const Object source =
            documents.call(QStringLiteral("Open"), {path(QStringLiteral("long.docx"))}).toObject();
        document_ = documents.call(QStringLiteral("add")).toObject();
        document_.get(QStringLiteral("Content"))
            .toObject()
            .put(QStringLiteral("FormattedText"), source.get(QStringLiteral("Content"))
                                                      .toObject()
                                                      .get(QStringLiteral("FormattedText")));
        source.call(QStringLiteral("Close"));
        // From the last, so that the earlier extras keep their (1-based) indexes.
        for (std::size_t e = extrasBefore.size(); e-- > 0;)
            document_.get(QStringLiteral("Paragraphs"), {extrasBefore[e] + int(e) + 1})
                .toObject()
                .get(QStringLiteral("Range"))
                .toObject()
                .call(QStringLiteral("Delete"));
        app_.put(QStringLiteral("Visible"), true);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<window::DocumentWindow*>(widget);
                window && window->isVisible()) {
                window->activateWindow();
                if (QTest::qWaitForWindowActive(window))
                    return window;
            }
        return nullptr;
    }

    static QString textOf(window::PageView* view, const window::PageStretch& stretch) {
        return view->slicedPage()
            ->laidOut(stretch.slice)
            .toPlainText()
            .mid(stretch.start, stretch.end - stretch.start);
    }

    // What comes before the stretch in its slice, up to the paragraph before it.
    static QString before(window::PageView* view, const window::PageStretch& stretch) {
        const QString text = view->slicedPage()->laidOut(stretch.slice).toPlainText();
        return text.left(stretch.start).section(u'\n', -2);
    }

private slots:
    void initTestCase() { test::writeDocx(path(QStringLiteral("long.docx")), {longBody()}); }

    void init() {
        registry_.clear();
        objects::registerWordBackend(registry_);
        prompts_ = std::make_shared<test::ScriptedPrompts>();
        window::installDocumentWindows(
            prompts_, {[](const QString& folder) { return filename::isWritableFolder(folder); },
                       [this] { return folder_.path(); }});
    }

    void cleanup() {
        objects::setWindowOpener({});
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<window::DocumentWindow*>(widget))
                window->closeQuietly();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = {};
        document_ = {};
    }

    // F8 and Shift+F8 walk the removals of slices never laid out, and land on their text.
    void f8ReachesEachRemovalWhereItStands() {
        auto* window = windowOfLongResult();
        QVERIFY(window);
        auto* view = window->pageView();
        QVERIFY(view->slicedPage()->sliceCount() > int(window::SlicedPage::keptSlices));
        for (std::size_t e = 0; e < extrasBefore.size(); ++e) {
            QTest::keyClick(window, Qt::Key_F8);
            const window::PageStretch shown{view->highlightStart(), view->highlightEnd(),
                                            view->highlightSlice()};
            QCOMPARE(textOf(view, shown), extraText(e) + QChar(0x00B6));
            QCOMPARE(window->currentRemovalOrder(), int(e));
            QVERIFY2(view->visibleText().contains(extraText(e)), qPrintable(extraText(e)));
        }
        QTest::keyClick(window, Qt::Key_F8); // stays on the last
        QCOMPARE(window->currentRemovalOrder(), int(extrasBefore.size()) - 1);
        QTest::keyClick(window, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(window->currentRemovalOrder(), int(extrasBefore.size()) - 2);
        QVERIFY(view->visibleText().contains(extraText(extrasBefore.size() - 2)));
    }

    void shiftF8FirstGoesToTheLastRemoval() {
        auto* window = windowOfLongResult();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(window->currentRemovalOrder(), int(extrasBefore.size()) - 1);
        QVERIFY(window->pageView()->visibleText().contains(extraText(extrasBefore.size() - 1)));
    }

    // Each removal shows between the paragraphs it stood between, and hiding them again
    // leaves none.
    void shownRemovalsStandBetweenTheirNeighbours() {
        auto* window = windowOfLongResult();
        QVERIFY(window);
        auto* view = window->pageView();
        window->setRemovedTextShown(true);
        const auto removals = window->removalsOnPage();
        QCOMPARE(removals.size(), extrasBefore.size());
        for (std::size_t e = 0; e < removals.size(); ++e) {
            QCOMPARE(textOf(view, removals[e]), extraText(e) + QChar(0x00B6));
            const QString previous = before(view, removals[e]);
            QVERIFY(previous.endsWith(u'\n'));
            QCOMPARE(previous.chopped(1).section(u' ', 0, 1), lineText(extrasBefore[e] - 1));
        }
        window->setRemovedTextShown(false);
        QVERIFY(window->removalsOnPage().empty());
    }

    // The last slices are the tallest: their real heights must not leave the end out of view.
    void ctrlEndShowsTheLastParagraphAndCtrlHomeTheFirst() {
        auto* window = windowOfLongResult();
        QVERIFY(window);
        auto* view = window->pageView();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QScrollBar* bar = view->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(view->visibleText().endsWith(lineText(lineCount - 1) +
                                             QStringLiteral(" words").repeated(120)));
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        QVERIFY(view->visibleText().startsWith(lineText(0) + u'\n'));
    }

    void pagingThroughShowsEveryParagraphInOrder_data() {
        QTest::addColumn<bool>("down");
        QTest::newRow("down from the start") << true;
        QTest::newRow("up from the end") << false;
    }

    // Page by page from one end to the other, through slices laid out, dropped and guessed
    // (up from the end, each slice above is laid out only as it comes near): every paragraph
    // is seen, in order, with none skipped.
    void pagingThroughShowsEveryParagraphInOrder() {
        QFETCH(bool, down);
        auto* window = windowOfLongResult();
        QVERIFY(window);
        auto* view = window->pageView();
        QScrollBar* bar = view->verticalScrollBar();
        if (!down)
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        const int step = down ? 1 : -1;
        int next = down ? 0 : lineCount - 1; // the next line not yet seen
        for (int page = 0; page < 2 * lineCount; ++page) {
            QStringList lines = view->visibleText().split(u'\n');
            if (!down)
                std::reverse(lines.begin(), lines.end());
            for (const QString& line : lines) {
                const int number = line.section(u' ', 1, 1).toInt();
                QVERIFY2((number - next) * step <= 0,
                         qPrintable(line.left(12) + " before " + lineText(next)));
                if ((number - next) * step >= 0)
                    next = number + step;
            }
            if (bar->value() == (down ? bar->maximum() : 0))
                break;
            QTest::keyClick(view, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        }
        QCOMPARE(next, down ? lineCount : -1);
    }

    void listsNumberOnAcrossSlices_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("held");           // the body held without XML, as opened
        QTest::addColumn<QStringList>("markers"); // of items 1, 150 and 230
        const QStringList decimal{"1.", "150.", "230."};
        QTest::newRow("decimal, held") << QByteArray("decimal") << true << decimal;
        QTest::newRow("decimal, XML") << QByteArray("decimal") << false << decimal;
        QTest::newRow("letters") << QByteArray("lowerLetter") << true
                                 << QStringList{"a.", "et.", "hv."};
        QTest::newRow("roman") << QByteArray("upperRoman") << false
                               << QStringList{"I.", "CL.", "CCXXX."};
        const QStringList bullets{"bullet", "bullet", "bullet"};
        QTest::newRow("bullets") << QByteArray("bullet") << true << bullets;
    }

    // Items in slices after the one their list began in go on from its numbers, also after
    // the list was interrupted, at the same indent as the first slice's; a list that begins
    // late counts from 1.
    void listsNumberOnAcrossSlices() {
        QFETCH(QByteArray, format);
        QFETCH(bool, held);
        QFETCH(QStringList, markers);
        const QString file = path(QStringLiteral("list %1.docx").arg(QTest::currentDataTag()));
        test::writeDocx(file, {listBody(), {}, listNumbering(format)});
        const auto document = Document::open(file);
        if (!held)
            document->mainXml();
        QCOMPARE(document->heldParagraphs().has_value(), held);
        window::SlicedPage page(*document, {});
        QVERIFY(page.sliceCount() > 3);

        const int items[] = {1, 150, 230};
        double indent = 0;
        for (std::size_t i = 0; i < std::size(items); ++i) {
            const QString text = QStringLiteral("item %1").arg(items[i]);
            const auto [block, slice] = paragraphEndingWith(page, text);
            QVERIFY2(block.isValid(), qPrintable(text));
            QCOMPARE(slice > 0, i > 0);
            QCOMPARE(markerOf(block, text), markers[int(i)]);
            if (i == 0)
                indent = textLeft(block, text);
            else
                QVERIFY2(qAbs(textLeft(block, text) - indent) < 1, qPrintable(text));
        }
        const QString other = QStringLiteral("other 2");
        QCOMPARE(markerOf(paragraphEndingWith(page, other).first, other), QStringLiteral("2."));
        const QString plain = QStringLiteral("interruption");
        QCOMPARE(paragraphEndingWith(page, plain).first.text(), plain);
    }

    void saveAsWritesTheWholeDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::newRow("docx") << "long result.docx" << int(SaveFormat::Docx);
        QTest::newRow("text") << "long result.txt" << int(SaveFormat::Text);
    }

    // Saved after the window laid out only its ends: every paragraph is written.
    void saveAsWritesTheWholeDocument() {
        QFETCH(QString, name);
        QFETCH(int, format);
        auto* window = windowOfLongResult();
        QVERIFY(window);
        QTest::keyClick(window->pageView(), Qt::Key_End, Qt::ControlModifier);
        prompts_->savePaths.push_back({path(name), SaveFormat(format)});
        QVERIFY(window->saveAs());
        const auto saved = Document::open(path(name));
        QCOMPARE(saved->paragraphCount(), lineCount);
        for (int i : {0, 1, lineCount / 2, lineCount - 1})
            QVERIFY(saved->text(saved->paragraph(i)).startsWith(lineText(i)));
        QVERIFY(!saved->findFirst(saved->content(), QStringLiteral("extra")));
    }
};

QTEST_MAIN(LongDocumentTest)
#include "long_document_test.moc"
