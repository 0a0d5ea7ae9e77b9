// The main window offscreen: start-up on fresh and stored settings, the mode buttons, Help,
// the layout, the tab order and the pointer while it moves over the controls.

#include "doclist/sample_files.h"
#include "engine/word_availability.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using mainwindowtest::MainWindowFixture;

namespace {

// The entries copied for a normal install; tests that pass an empty list get an empty program
// folder.
const QStringList Installed = {QStringLiteral("HAND-M.CUR"), QStringLiteral("drag.ico"),
                               QStringLiteral("Samples")};

// Reads through the INI user scope that reset redirected, so it sees only this test's settings; an
// absent key gives an empty string, which the tests use to mean "not stored".
QString stored(const QString& key) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marlowind"),
                    QStringLiteral("Marlowind"));
    return store.value(QStringLiteral("Vandrel/") + key).toString();
}

// Writes a key before or after start-up; the QSettings object writes its changes out when it is
// destroyed at the end of the function, so the form reads them on its next access.
void store(const QString& key, const QString& text) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marlowind"),
                    QStringLiteral("Marlowind"));
    store.setValue(QStringLiteral("Vandrel/") + key, text);
}

// Gives the visible caption by widget kind: button text, group title, bar format, or the list's
// first header; any other widget gives an empty string, so a wrong kind fails the comparison.
QString captionOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (auto* bar = qobject_cast<const QProgressBar*>(control))
        return bar->format();
    if (auto* list = qobject_cast<const QTreeWidget*>(control))
        return list->headerItem()->text(0);
    return {};
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Reset in init and closed in cleanup, so every test slot starts with no window and empty
    // settings.
    MainWindowFixture f;

    // Moves the pointer onto the middle of a control, or onto the window's background.
    void moveOver(const QString& name) {
        // The background point (3,3) lies outside every control, since the nearest one, Help,
        // starts at (8,8).
        QPoint point(3, 3);
        if (name != QStringLiteral("background")) {
            const auto* control = f.form->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            // mouseMove takes a position in the form's coordinates, so the control's centre is
            // mapped from its own coordinates up to the form.
            point = control->mapTo(f.form.get(), control->rect().center());
            if (name == QStringLiteral("Frame1")) // the frame's empty right-hand part
                point = control->mapTo(f.form.get(), QPoint(control->width() - 20, 30));
        }
        QTest::mouseMove(f.form.get(), point);
        // Lets the hover handling run before the caller reads MousePointer.
        QCoreApplication::processEvents();
    }

    // Hover and focus tests need a shown window that holds the focus.
    void showActive() {
        f.form->show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    }

private slots:
    void init() { f.reset(); }
    void cleanup() { f.closeAll(); }

    // With empty settings the lines mode is the default and no dialog of any kind appears.
    void firstStartSelectsLinesAndRecordsTheSamples() {
        const QString folder = f.programFolder(Installed);
        QCOMPARE(f.start(folder), app::StartUp::ShowWindow);
        QVERIFY(f.dialogs->calls().empty());
        QVERIFY(f.control<QRadioButton>("Option1")->isChecked());
        QVERIFY(!f.control<QRadioButton>("Option2")->isChecked());
        QVERIFY(!stored(QStringLiteral("Snapshot")).isEmpty());
        auto* list = f.control<QTreeWidget>("ListView1");
        QCOMPARE(list->columnCount(), 1);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral(" Word File(s)"));
        QCOMPARE(list->header()->sectionSize(0), 467); // 7000 twips at 96 dpi
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Vandrel"));
        QCOMPARE(f.dialogs->defaultTitle(), QStringLiteral("Vandrel"));
        QVERIFY(!f.form->windowIcon().isNull());
        // Nothing is written but the samples: the mode keys stay absent.
        QVERIFY(stored(QStringLiteral("Option1")).isEmpty());
    }

    // The record holds absolute paths: it stays while any of its files is there and is made
    // again once the program has moved away from all of them.
    void theSampleListIsRecordedAgainWhenNoneOfItsFilesExists() {
        const QString first = f.programFolder(Installed);
        f.start(first);
        const QString recorded = stored(QStringLiteral("Snapshot"));
        f.closeAll();
        const QString second = f.programFolder(Installed);
        f.start(second);
        // The second folder holds the same samples, but the record still points at the first
        // folder's files, which still exist, so it is left unchanged.
        QCOMPARE(stored(QStringLiteral("Snapshot")), recorded);
        f.closeAll();
        // With the first folder's samples gone, none of the recorded files exists and the next
        // start records the second folder's.
        QVERIFY(QDir(first + QStringLiteral("/Samples")).removeRecursively());
        f.start(second);
        // A loop of its own just to pass to UnscrambleText, which takes one.
        platform::ScriptedMessageLoop loop;
        const QString paths =
            doclist::UnscrambleText(stored(QStringLiteral("Snapshot")), doclist::SampleKey, loop);
        QVERIFY(paths.startsWith(second + QStringLiteral("/Samples/")));
        // The unscrambled record is three paths joined by '|'.
        QCOMPARE(paths.split(QChar(u'|')).size(), 3);
    }

    // Each row gives the stored texts of both keys, the expected state of both buttons and the
    // line label the error report must name, 0 meaning no report. A null string leaves that key
    // unstored. "0" and "-1" read as false and true, so that row ends in words. "maybe" for lines
    // leaves lines selected with a report at 132; "maybe" for words after "True" for lines keeps
    // lines with a report at 134.
    void storedModesAreRestoredInOrder_data() {
        QTest::addColumn<QString>("option1");
        QTest::addColumn<QString>("option2");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("words");
        QTest::addColumn<int>("reportedLabel");
        QTest::newRow("nothing stored") << QString() << QString() << true << false << 0;
        QTest::newRow("words stored") << "False"
                                      << "True" << false << true << 0;
        QTest::newRow("both true: the later wins") << "True"
                                                   << "True" << false << true << 0;
        QTest::newRow("both false: neither") << "False"
                                             << "False" << false << false << 0;
        QTest::newRow("numbers") << "0"
                                 << "-1" << false << true << 0;
        QTest::newRow("not a Boolean for lines") << "maybe" << QString() << true << false << 132;
        QTest::newRow("not a Boolean for words") << "True"
                                                 << "maybe" << true << false << 134;
    }

    void storedModesAreRestoredInOrder() {
        QFETCH(QString, option1);
        QFETCH(QString, option2);
        QFETCH(bool, lines);
        QFETCH(bool, words);
        QFETCH(int, reportedLabel);
        // isNull, not isEmpty, marks a key to leave unstored, as in the "nothing stored" row.
        if (!option1.isNull())
            store(QStringLiteral("Option1"), option1);
        if (!option2.isNull())
            store(QStringLiteral("Option2"), option2);
        QCOMPARE(f.start(f.programFolder(Installed)), app::StartUp::ShowWindow);
        QCOMPARE(f.control<QRadioButton>("Option1")->isChecked(), lines);
        QCOMPARE(f.control<QRadioButton>("Option2")->isChecked(), words);
        const QStringList reports = f.reports();
        // At most one report is expected per row.
        QCOMPARE(reports.size(), reportedLabel ? 1 : 0);
        if (reportedLabel)
            QVERIFY2(reports[0].contains(
                         QStringLiteral("\r\nin Vandrel2021/08/31.Form1.Form_Load at line %1\r\r")
                             .arg(reportedLabel)),
                     qPrintable(reports[0]));
    }

    // Each click writes both keys, so the button that lost its selection is stored as "False".
    void selectingAModeStoresBothButtons() {
        f.start(f.programFolder(Installed));
        f.control<QRadioButton>("Option2")->click();
        QCOMPARE(stored(QStringLiteral("Option1")), QStringLiteral("False"));
        QCOMPARE(stored(QStringLiteral("Option2")), QStringLiteral("True"));
        f.control<QRadioButton>("Option1")->click();
        QCOMPARE(stored(QStringLiteral("Option1")), QStringLiteral("True"));
        QCOMPARE(stored(QStringLiteral("Option2")), QStringLiteral("False"));
        QVERIFY(f.reports().isEmpty());
    }

    // The settings path is redirected after start-up to a folder below a plain file, so only the
    // writes made by the click fail. The selection still changes, and two reports follow, one for
    // each key, at labels 100 and 102.
    void aModeThatCannotBeStoredIsReported() {
        f.start(f.programFolder(Installed));
        // A settings folder below a plain file cannot be created.
        const QString blocker = f.folders->filePath(QStringLiteral("plain file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           blocker + QStringLiteral("/settings"));
        f.control<QRadioButton>("Option2")->click();
        QVERIFY(f.control<QRadioButton>("Option2")->isChecked());
        const QStringList reports = f.reports();
        QCOMPARE(reports.size(), 2);
        QVERIFY2(reports[0].contains(QStringLiteral("Option2_Click at line 100")),
                 qPrintable(reports[0]));
        QVERIFY(reports[1].contains(QStringLiteral("Option2_Click at line 102")));
    }

    void missingPointerAndSkinAreNoFailure() {
        // An empty program folder has neither the hand file nor the skin file, yet start-up shows
        // no dialog.
        QCOMPARE(f.start(f.programFolder({})), app::StartUp::ShowWindow);
        QVERIFY(f.dialogs->calls().empty());
        // The hand code is kept, but without its image the pointer keeps the default look.
        f.form->setMousePointer(99);
        QCOMPARE(f.form->MousePointer(), 99);
        QCOMPARE(f.form->cursor().shape(), Qt::ArrowCursor);
    }

    void theHandFileIsTheCustomPointer() {
        f.start(f.programFolder(Installed));
        f.form->setMousePointer(99);
        // Code 99 with the hand file gives a bitmap pointer whose hot spot is (7,0); code 11 gives
        // the wait cursor.
        QCOMPARE(f.form->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(f.form->cursor().hotSpot(), QPoint(7, 0));
        f.form->setMousePointer(11);
        QCOMPARE(f.form->cursor().shape(), Qt::WaitCursor);
    }

    void theWindowPointerCoversTheListsOwnPointer_data() {
        QTest::addColumn<bool>("listChangesMeanwhile");
        QTest::newRow("the list's own pointer comes back") << false;
        QTest::newRow("a pointer the list chose meanwhile stays") << true;
    }

    // The list's viewport gets its own arrow pointer first; code 11 covers it with the wait
    // cursor, and code 0 gives back the arrow unless the list chose a pointer of its own in the
    // meantime.
    void theWindowPointerCoversTheListsOwnPointer() {
        QFETCH(bool, listChangesMeanwhile);
        f.start(f.programFolder(Installed));
        QWidget* area = f.form->documentList().viewport();
        area->setCursor(Qt::ArrowCursor); // as after a drag in the list
        f.form->setMousePointer(11);
        QCOMPARE(area->cursor().shape(), Qt::WaitCursor);
        if (listChangesMeanwhile)
            area->setCursor(Qt::PointingHandCursor);
        f.form->setMousePointer(0);
        QCOMPARE(area->cursor().shape(),
                 listChangesMeanwhile ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void anUnreadableHandIsReportedAndStartUpGoesOn() {
        const QString folder = f.programFolder({});
        // A file in place of the hand pointer whose contents are not a cursor image.
        QFile hand(folder + QStringLiteral("/HAND-M.CUR"));
        QVERIFY(hand.open(QIODevice::WriteOnly));
        hand.write("not a cursor");
        hand.close();
        QCOMPARE(f.start(folder), app::StartUp::ShowWindow);
        const QStringList reports = f.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QStringLiteral("HAND-M.CUR")));
        // Start-up goes on past the report: the title and the list's column are still set
        // afterwards.
        QVERIFY(reports[0].contains(QStringLiteral("Form_Load at line 106")));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Vandrel"));
        QCOMPARE(f.control<QTreeWidget>("ListView1")->columnCount(), 1);
    }

    void theSkinFileTurnsTheBackgroundsToButtonFace_data() {
        QTest::addColumn<bool>("skin");
        QTest::newRow("no skin: white") << false;
        QTest::newRow("skin: button face") << true;
    }

    void theSkinFileTurnsTheBackgroundsToButtonFace() {
        QFETCH(bool, skin);
        // The skin row creates an empty x/o.cjs, opened for writing and closed when the QFile
        // leaves the block; only its presence changes the colours.
        const QString folder = f.programFolder({});
        if (skin) {
            QDir().mkpath(folder + QStringLiteral("/x"));
            QFile file(folder + QStringLiteral("/x/o.cjs"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        f.start(folder);
        QVERIFY(f.reports().isEmpty());
        const QColor buttonFace = QApplication::palette().color(QPalette::Button);
        // Guards the test itself: were the style's button colour white, the two rows could not be
        // told apart.
        QVERIFY(buttonFace != QColor(Qt::white));
        const QColor expected = skin ? buttonFace : QColor(Qt::white);
        const QList<QWidget*> controls = {f.form.get(), f.control<QWidget>("Frame1"),
                                          f.control<QWidget>("Option1"),
                                          f.control<QWidget>("Option2")};
        for (QWidget* control : controls) {
            QVERIFY(control->autoFillBackground());
            QCOMPARE(control->palette().color(control->backgroundRole()), expected);
            // What the user sees: the frame's inside as well, beside the option buttons.
            const QPoint seen = control == f.control<QWidget>("Frame1")
                                    ? QPoint(control->width() - 8, control->height() - 8)
                                    : QPoint(control->width() - 1, 0);
            QCOMPARE(control->grab().toImage().pixelColor(seen), expected);
        }
        // In both rows the Help button keeps a white button colour.
        QCOMPARE(f.control<QPushButton>("PushButton5")->palette().color(QPalette::Button),
                 QColor(Qt::white));
    }

    void withoutTheBackendStartUpEndsWithItsMessage() {
        // Emptying the registry after reset removes the backend, so creating the word processor
        // fails during start-up.
        f.registry.clear();
        QCOMPARE(f.start(f.programFolder(Installed)), app::StartUp::EndProgram);
        QCOMPARE(f.plainMessages(), QStringList{engine::WordUnavailableMessage()});
        QVERIFY(f.plainMessages()[0].startsWith(
            QStringLiteral("Error 842001. A normal instance of Word could not be created.")));
        // On that path the window is never shown.
        QVERIFY(!f.form->isVisible());
    }

    void helpShowsTheTwoRulesAndTheContactPage() {
        f.start(f.programFolder(Installed));
        f.control<QPushButton>("PushButton5")->click();
        // Exactly one dialog, a plain message box with style 0 and the program's title.
        QCOMPARE(f.dialogs->calls().size(), std::size_t(1));
        const auto& call = f.dialogs->calls()[0];
        QCOMPARE(call.text,
                 QStringLiteral("Lines must be identical when looking for duplicates.\r\n\r\n"
                                "For example, if one line has a space at the end of it and the "
                                "other line does not then a duplicate will not be found.\r\n\r\n"
                                "Questions? Please contact Team Marlowind at "
                                "https://vandrel.example/contact/"));
        QCOMPARE(call.style, 0);
        QCOMPARE(call.title, QStringLiteral("Vandrel"));
    }

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("pixels"); // at 96 dpi, 15 twips a pixel
        // Help at (8, 8, 520, 27) is 120, 120, 7800 and 405 twips; the whole form is 536 × 407
        // pixels.
        QTest::newRow("Help") << "PushButton5"
                              << "Help" << QRect(8, 8, 520, 27);
        QTest::newRow("list") << "ListView1"
                              << " Word File(s)" << QRect(8, 42, 520, 169);
        QTest::newRow("add") << "PushButton1"
                             << "Add Word File(s)" << QRect(8, 217, 256, 27);
        QTest::newRow("add all") << "PushButton4"
                                 << "Add All Word Files In Folder" << QRect(272, 217, 256, 27);
        QTest::newRow("clear") << "PushButton3"
                               << "Clear List" << QRect(8, 251, 256, 27);
        QTest::newRow("samples") << "PushButton6"
                                 << "Load Sample/Example Files" << QRect(272, 251, 256, 27);
        QTest::newRow("frame") << "Frame1"
                               << "Removal Options" << QRect(8, 283, 520, 46);
        // The option buttons' rectangles are in the coordinates of Frame1, their parent.
        QTest::newRow("lines, in the frame") << "Option1"
                                             << "Remove Duplicate Lines" << QRect(16, 20, 161, 17);
        QTest::newRow("words, in the frame") << "Option2"
                                             << "Remove Duplicate Words" << QRect(192, 20, 169, 17);
        QTest::newRow("start") << "PushButton2"
                               << "Start Removing Duplicates" << QRect(8, 337, 520, 27);
        QTest::newRow("progress") << "ProgressBar1"
                                  << "Progress Bar" << QRect(8, 372, 520, 27);
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, pixels);
        f.start(f.programFolder(Installed));
        QCOMPARE(f.form->logicalDpiX(), 96);
        QCOMPARE(f.form->size(), QSize(536, 407));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(f.form->minimumSize(), f.form->maximumSize());
        const QWidget* control = f.form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), pixels);
        QCOMPARE(captionOf(control), caption);
    }

    // Nine direct children of the form; the option buttons are children of the frame and not
    // counted here.
    void noTwoControlsOverlap() {
        f.start(f.programFolder(Installed));
        const QList<QWidget*> controls =
            f.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 9);
        for (const QWidget* a : controls) {
            // Each control lies inside the form and meets no other; pairs of a control with itself
            // are skipped.
            QVERIFY(QRect(QPoint(0, 0), f.form->size()).contains(a->geometry()));
            for (const QWidget* b : controls)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + QStringLiteral(" / ") + b->objectName()));
        }
    }

    // The font asked for is Arial, 11.25 pt bold on the buttons and 9 pt on the list and options;
    // the face actually drawn may be a substitute of the same metrics.
    void fontsAreArialBoldOrAFaceOfTheSameMetrics() {
        f.start(f.programFolder(Installed));
        const QStringList sameMetrics = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                         QStringLiteral("Arimo")};
        const auto* button = f.control<QPushButton>("PushButton2");
        QCOMPARE(button->font().family(), QStringLiteral("Arial"));
        QCOMPARE(button->font().pointSizeF(), 11.25);
        QVERIFY(button->font().bold());
        const auto* list = f.control<QWidget>("ListView1");
        QCOMPARE(list->font().pointSizeF(), 9.0);
        QVERIFY(list->font().bold());
        QCOMPARE(f.control<QWidget>("Option1")->font().pointSizeF(), 9.0);
        const QString face = QFontInfo(button->font()).family();
        QVERIFY2(sameMetrics.contains(face), qPrintable(face));
        QCOMPARE(list->toolTip(),
                 QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | "
                                "line to right and out of window to reveal full names."));
    }

    // Each row stores a mode and names the option where Tab must stop.
    void tabVisitsTheControlsInTheirOrderFromTheList_data() {
        QTest::addColumn<bool>("words");
        QTest::addColumn<QString>("modeStop");
        QTest::newRow("lines selected") << false << "Option1";
        QTest::newRow("words selected") << true << "Option2";
    }

    void tabVisitsTheControlsInTheirOrderFromTheList() {
        QFETCH(bool, words);
        QFETCH(QString, modeStop);
        // The words row also stores Option1 as "False"; the lines row stores only Option2, leaving
        // Option1 to its default.
        if (words)
            store(QStringLiteral("Option1"), QStringLiteral("False"));
        store(QStringLiteral("Option2"), words ? QStringLiteral("True") : QStringLiteral("False"));
        f.start(f.programFolder(Installed));
        const QStringList named = {"ListView1",   "ProgressBar1", "Frame1",      "Option2",
                                   "Option1",     "PushButton1",  "PushButton4", "PushButton2",
                                   "PushButton5", "PushButton3",  "PushButton6"};
        // The chain of the controls that take the focus, from the list on.
        QStringList chain;
        // Walks the focus chain once round, from the control after the list back to the list,
        // keeping the named controls that accept focus. named.mid(3) drops the list, the progress
        // bar and the frame, so the chain must run from Option2 to PushButton6.
        for (QWidget* w = f.control<QWidget>("ListView1")->nextInFocusChain();
             w != f.control<QWidget>("ListView1"); w = w->nextInFocusChain())
            if (named.contains(w->objectName()) && w->focusPolicy() != Qt::NoFocus)
                chain << w->objectName();
        QCOMPARE(chain, named.mid(3));

        // The focus starts on the list; the bar and the frame never take it, and Tab stops
        // once in the group of mode buttons, at the selected one. Shift+Tab goes back.
        showActive();
        QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("ListView1"));
        QStringList visited;
        // Eight Tabs go round once: the mode stop, the six buttons and back to the list.
        for (int press = 0; press < 8; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{modeStop, "PushButton1", "PushButton4", "PushButton2",
                                       "PushButton5", "PushButton3", "PushButton6", "ListView1"}));
        // From the list, Tab, Tab, Shift+Tab lands on the mode stop, and one more Shift+Tab lands
        // on the list, with the selection unchanged.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), modeStop);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ListView1"));
        QCOMPARE(f.control<QRadioButton>("Option2")->isChecked(), words);

        // An arrow key selects the other mode, stores it, and the tab stop follows it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Option1 stands to the left of Option2, so Left from words and Right from lines each
        // select the other button.
        QTest::keyClick(QApplication::focusWidget(), words ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(f.control<QRadioButton>("Option2")->isChecked(), !words);
        QCOMPARE(stored(QStringLiteral("Option2")),
                 words ? QStringLiteral("False") : QStringLiteral("True"));
        // Leaving the group and coming back by Tab now stops at the newly selected button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 words ? QStringLiteral("Option1") : QStringLiteral("Option2"));
    }

    // Each row gives the pointer code set first, the controls moved over in turn and the code read
    // after each move. Buttons turn 0 into 99, while the background, the list and the frame turn
    // 99 back into 0. The options and the progress bar leave the code as it is, and code 11 is
    // never changed by hovering.
    void thePointerFollowsTheHoverRules_data() {
        QTest::addColumn<int>("startCode");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("background, Help, background")
            << 0 << QStringList{"background", "PushButton5", "background"} << QList<int>{0, 99, 0};
        QTest::newRow("Clear List, then up over the list")
            << 0 << QStringList{"PushButton3", "ListView1"} << QList<int>{99, 0};
        QTest::newRow("from a button over the frame to an option")
            << 0 << QStringList{"PushButton2", "Frame1", "Option1"} << QList<int>{99, 0, 0};
        QTest::newRow("options and progress bar leave the pointer alone")
            << 0 << QStringList{"PushButton6", "Option2", "ProgressBar1"} << QList<int>{99, 99, 99};
        QTest::newRow("the hourglass stays everywhere")
            << 11 << QStringList{"PushButton5", "background", "Frame1", "ListView1", "PushButton2"}
            << QList<int>{11, 11, 11, 11, 11};
    }

    void thePointerFollowsTheHoverRules() {
        QFETCH(int, startCode);
        QFETCH(QStringList, path);
        QFETCH(QList<int>, codes);
        f.start(f.programFolder(Installed));
        showActive();
        f.form->setMousePointer(startCode);
        QList<int> seen;
        for (const QString& name : path) {
            moveOver(name);
            seen << f.form->MousePointer();
        }
        QCOMPARE(seen, codes);
    }
};

// QTEST_MAIN supplies main and the QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
