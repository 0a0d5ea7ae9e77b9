// The path a new user takes, offscreen, with the real backend and document windows: load the
// samples, press Start in each mode, read the result windows; and closing the main window
// while a run is yielding.

#include "main_window_fixture.h"
#include "wordproc/objects/window_hook.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QtTest>
#include <functional>
#include <map>

using mainwindowtest::MainWindowFixture;

namespace {

const QStringList Installed = {QStringLiteral("HAND-M.CUR"), QStringLiteral("drag.ico"),
                               QStringLiteral("Samples")};
const QStringList SampleNames = {QStringLiteral("Meeting notes.docx"),
                                 QStringLiteral("Shopping list.txt"),
                                 QStringLiteral("Word list.docx")};
const QString SamplesQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?");

// The plain text of every visible result window, sorted.
QStringList resultTexts() {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* result = qobject_cast<wordproc::window::DocumentWindow*>(window);
            result && result->isVisible())
            texts << result->page()->toPlainText();
    texts.sort();
    return texts;
}

std::map<QString, QByteArray> contentsOf(const QString& folder) {
    std::map<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + QChar(u'/') + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        contents[name] = file.readAll();
    }
    return contents;
}

// A message loop that closes the main window at the first yield where the condition holds.
// With `late`, the close is only asked for there and arrives at the next yield, as a close
// asked for while the program works without yielding does.
class ClosingLoop : public platform::MessageLoop {
public:
    void yield() override {
        ++yields;
        if (closeAsked) {
            closeAsked = false;
            window->close();
        }
        if (!closed && closeWhen()) {
            closed = true;
            if (late)
                closeAsked = true;
            else
                window->close();
        }
    }
    std::function<bool()> closeWhen;
    QWidget* window = nullptr;
    bool late = false;
    bool closed = false;
    bool closeAsked = false;
    int yields = 0;
};

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private:
    MainWindowFixture f;
    QString folder_;

    // A first start in a fresh program folder, and the samples listed.
    void startAndListSamples() {
        folder_ = f.programFolder(Installed);
        QCOMPARE(f.start(folder_), app::StartUp::ShowWindow);
        f.form->show();
        f.dialogs->queue(platform::answer::No);
        f.control<QPushButton>("PushButton6")->click();
        auto& list = f.form->documentList();
        QCOMPARE(list.count(), 3);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(list.text(n), folder_ + QStringLiteral("/Samples/") + SampleNames[n - 1]);
    }

private slots:
    void init() {
        f.reset();
        wordproc::window::installDocumentWindows();
    }
    void cleanup() {
        f.closeAll();
        wordproc::objects::setWindowOpener({});
    }

    void eachModeGivesOneResultWindowPerSample_data() {
        QTest::addColumn<bool>("words");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("lines") << false
                               << QStringList{
                                      "Bread\nMilk\nEggs\nApples\n\nSoap\nToothpaste",
                                      "Colours for the poster\nred green blue red yellow "
                                      "green\norange blue purple red",
                                      "Team meeting notes\nAttendees: Ana, Ben and "
                                      "Chloe\n\nAgenda\nReview last week's actions\nPlan the "
                                      "spring newsletter\nChoose a date for the open "
                                      "day\n\nTask\nOwner\nDraft the "
                                      "newsletter\nAna\nBook the hall\nBen\n\nNext meeting: "
                                      "Monday at ten"};
        QTest::newRow("words") << true
                               << QStringList{
                                      "Bread\nMilk\nEggs\n\nApples\n\n\nSoap\nToothpaste\n",
                                      "Colours for the poster\nred green blue  yellow \norange  "
                                      "purple ",
                                      "Team meeting notes\nAttendees: Ana, Ben and "
                                      "Chloe\n\nAgenda\nReview last week's actions\nPlan the "
                                      "spring newsletter\n   \nChoose a date for  open day\n   "
                                      "\n\nTask\nOwner\nDraft  \n\nBook  hall\n\n\nNext  "
                                      "Monday at ten\n    "};
    }

    void eachModeGivesOneResultWindowPerSample() {
        QFETCH(bool, words);
        QFETCH(QStringList, results);
        startAndListSamples();
        const auto before = contentsOf(folder_ + QStringLiteral("/Samples"));
        if (words)
            f.control<QRadioButton>("Option2")->click();

        f.control<QPushButton>("PushButton2")->click();

        QVERIFY2(f.reports().isEmpty(), qPrintable(f.reports().join(QStringLiteral("\n--\n"))));
        QCOMPARE(f.plainMessages(), (QStringList{SamplesQuestion, QStringLiteral("Done.")}));
        results.sort();
        QCOMPARE(resultTexts(), results);
        QCOMPARE(contentsOf(folder_ + QStringLiteral("/Samples")), before);
        QCOMPARE(f.form->MousePointer(), 0);
        QCOMPARE(f.control<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(!f.form->runBusy());
    }

    void closingTheWindowDuringARunStopsItAndKeepsTheResults_data() {
        QTest::addColumn<int>("resultsBeforeClosing");
        QTest::addColumn<bool>("late");
        QTest::newRow("during the first document") << 0 << false;
        QTest::newRow("after the first result window") << 1 << false;
        // The samples yield once each: a close asked for after it is seen only once the
        // document's work is done, and must still keep its window from opening.
        QTest::newRow("asked for while the first document works") << 0 << true;
        QTest::newRow("asked for while the second document works") << 1 << true;
    }

    void closingTheWindowDuringARunStopsItAndKeepsTheResults() {
        QFETCH(int, resultsBeforeClosing);
        QFETCH(bool, late);
        ClosingLoop loop;
        loop.late = late;
        loop.closeWhen = [&] {
            return f.form->runBusy() && resultTexts().size() == resultsBeforeClosing;
        };
        f.ownLoop = &loop;
        startAndListSamples();
        loop.window = f.form.get();
        const auto before = contentsOf(folder_ + QStringLiteral("/Samples"));

        f.control<QPushButton>("PushButton2")->click();

        QVERIFY(loop.closed);
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.reports().isEmpty());
        QCOMPARE(f.plainMessages(), QStringList{SamplesQuestion}); // no "Done."
        QCOMPARE(resultTexts().size(), resultsBeforeClosing);
        // The run stopped at the yield: the closed window's pointer was never set back.
        QCOMPARE(f.form->MousePointer(), 11);
        const int yieldsAtClose = loop.yields;
        QCoreApplication::processEvents();
        QCOMPARE(loop.yields, yieldsAtClose);
        QCOMPARE(contentsOf(folder_ + QStringLiteral("/Samples")), before);
    }

    void closingTheWindowWhileTheSamplesLoadEndsTheLoading() {
        ClosingLoop loop;
        loop.closeWhen = [&] { return loop.window != nullptr; };
        f.ownLoop = &loop;
        QCOMPARE(f.start(f.programFolder(Installed)), app::StartUp::ShowWindow);
        f.form->show();
        loop.window = f.form.get();

        f.control<QPushButton>("PushButton6")->click(); // yields while it unscrambles the list

        QVERIFY(loop.closed);
        QVERIFY(f.dialogs->calls().empty()); // neither a report nor the question
        QCOMPARE(f.form->documentList().count(), 0);
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
