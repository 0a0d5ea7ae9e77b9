/*
 * Tests the platform dialog helpers. openFilesResult packs chosen paths into one string.
 * ScriptedDialogs records each call and answers from a queue, and ScriptedMessageLoop counts
 * yields. Two Qt helpers are tested: one keeps addresses whole when text is wrapped, and one
 * converts the filter text used by file dialogs.
 */
#include "automation/error.h"
#include "platform/doubles/scripted_dialogs.h"
#include "platform/qt/qt_dialogs.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// An empty selection gives an empty string and one file gives its full path. Several files give
// their shared folder followed by each file name, with a NUL before each name.
TEST(OpenFilesResult, HasTheOriginalForm) {
    EXPECT_EQ(openFilesResult({}, 30000), "");
    EXPECT_EQ(openFilesResult({"/docs/a.doc"}, 30000), "/docs/a.doc");
    EXPECT_EQ(openFilesResult({"/docs/a.doc", "/docs/b.doc"}, 30000),
              QString("/docs") + QChar(0) + "a.doc" + QChar(0) + "b.doc");
    // The root keeps its separator, so joining gives a doubled one the caller collapses.
    EXPECT_EQ(openFilesResult({"/a.doc", "/b.doc"}, 30000),
              QString("/") + QChar(0) + "a.doc" + QChar(0) + "b.doc");
}

// 3000 names of over 30 characters each far exceed the 30000-character buffer, so error 20476 is
// raised. A single path of exactly 30000 characters still fits and is returned unchanged.
TEST(OpenFilesResult, OverflowingTheBufferRaises20476) {
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many << QString("/docs/document number %1.docx").arg(i, 5, 10, QChar('0'));
    try {
        openFilesResult(many, 30000);
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), 20476);
    }
    const QString exact = QString(30000, 'x');
    EXPECT_EQ(openFilesResult({exact}, 30000), exact);
}

// Queued answers are taken in order by the dialog that asks for them. Once the queue is empty,
// messageBox answers Ok and browseForFolder returns "". messages() lists only message-box texts,
// while calls() also keeps the default text of the input and folder dialogs.
TEST(ScriptedDialogs, RecordsEveryCallAndAnswersFromTheQueue) {
    ScriptedDialogs dialogs;
    dialogs.setDefaultTitle("Vandrel");
    dialogs.queue(answer::No);
    dialogs.queue(QString("txt"));
    dialogs.queue(QStringList{"/docs/a.doc", "/docs/b.doc"});
    EXPECT_EQ(dialogs.messageBox("Proceed?", style::YesNo), answer::No);
    EXPECT_EQ(dialogs.inputBox("Extension?", "Add", "doc"), "txt");
    // Two chosen files give two NUL separators in the packed result.
    EXPECT_EQ(dialogs.openFiles({"Add", "All|*.*"}).count(QChar(0)), 2);
    EXPECT_EQ(dialogs.messageBox("Done."), answer::Ok);
    EXPECT_EQ(dialogs.browseForFolder("Pick", "/home"), "");

    ASSERT_EQ(dialogs.calls().size(), 5u);
    EXPECT_EQ(dialogs.calls()[0].title, "Vandrel");
    EXPECT_EQ(dialogs.calls()[0].style, style::YesNo);
    EXPECT_EQ(dialogs.calls()[1].defaultText, "doc");
    EXPECT_EQ(dialogs.calls()[4].defaultText, "/home");
    EXPECT_EQ(dialogs.messages(), QStringList({"Proceed?", "Done."}));
}

TEST(ScriptedMessageLoop, ActsOnTheChosenYieldOnce) {
    ScriptedMessageLoop loop;
    int acted = 0;
    // The action is tied to the second yield and runs once, although the loop yields five times.
    loop.onYield(2, [&] { ++acted; });
    for (int i = 0; i < 5; ++i)
        loop.yield();
    EXPECT_EQ(loop.yields(), 5);
    EXPECT_EQ(acted, 1);
}

// A message box wraps its text: the contact address must move as a whole, never break at "/".
TEST(QtDialogsText, WrappingKeepsAddressesWhole) {
    const QString text = keepAddressesWhole(
        "Questions? Please contact Team Marlowind at https://vandrel.example/contact/ today");
    // Inside the span from just after " at " up to the space before "today", there must be no
    // line-break opportunity.
    const qsizetype start = text.indexOf(" at ") + 4;
    const qsizetype end = text.indexOf(" today");
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QList<qsizetype> inside;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary())
        if (at > start && at <= end)
            inside << at;
    EXPECT_EQ(inside, QList<qsizetype>{});
    QString shown = text;
    // Removing U+2060 (word joiner) must restore the input, so those joiners are the only
    // characters added.
    EXPECT_EQ(shown.remove(QChar(0x2060)),
              "Questions? Please contact Team Marlowind at https://vandrel.example/contact/ today");
}

TEST(QtNameFilters, TranslateTheDialogFilterText) {
    // Each "label|pattern" pair keeps only its label, the pairs are joined with ";;", and "(*.*)"
    // becomes "(*)".
    EXPECT_EQ(qtNameFilters("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*"),
              "Word Documents (*.do*);;All Files (*)");
}

} // namespace
