/*
 * Tests the exact text of the application error report and the resume behaviour of ErrorTrap. A
 * trap is built with a location tag and the dialogs it reports to. step runs a labelled action and
 * reports anything it throws, then continues with the next step. test treats a throwing condition
 * as true, so its block is entered. exitTest also answers true when its condition throws, so the
 * loop is left.
 */
#include "automation/error.h"
#include "platform/doubles/scripted_dialogs.h"
#include "services/error_trap.h"
#include "services/location_tags.h"

#include <gtest/gtest.h>

using app::ErrorTrap;
using platform::ScriptedDialogs;

namespace {

// The shared error that steps throw when only the report's label matters.
const automation::Error failure(13, "Type mismatch");

TEST(ApplicationErrorReport, TextIsExact) {
    ScriptedDialogs dialogs;
    // The exact text is the description, then the tag's location with the label after "at line",
    // then "\r\r" before the request for a screenshot.
    app::ReportApplicationError(dialogs, app::tags::FormLoad, 132, "Type mismatch");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const auto& call = dialogs.calls()[0];
    EXPECT_EQ(call.text, QStringLiteral("Type mismatch\r\nin Vandrel2021/08/31.Form1.Form_Load "
                                        "at line 132\r\rPlease email screenshot of this message "
                                        "to support@vandrel.example"));
    EXPECT_EQ(call.title, "Application Error");
    EXPECT_EQ(call.style, 48);
}

TEST(ApplicationErrorReport, FolderScanKeepsItsOwnPrefix) {
    // This tag carries its own prefix and module name, not the form's.
    EXPECT_TRUE(app::ApplicationErrorText(app::tags::GetSubDirectories2016, 104, "x")
                    .contains("in TessmoorTitle2021/08/31.AddFolder.GetSubDirectories2016 "
                              "at line 104"));
}

// Takes each message's label: the text after "at line " up to the first carriage return.
QStringList labelsReported(const ScriptedDialogs& dialogs) {
    QStringList labels;
    for (const QString& text : dialogs.messages())
        labels << text.section("at line ", 1).section('\r', 0, 0);
    return labels;
}

// The throw at 100 is reported and 102 still runs. The step at 104 records its entry, then throws
// and is reported with its own description. Step 106 runs anyway, giving two reports in label
// order.
TEST(ErrorTrapResume, EveryFailingStepIsReportedInOrderAndTheHandlerGoesOn) {
    ScriptedDialogs dialogs;
    ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    QStringList ran;
    trap.step(100, [&] { throw failure; });
    trap.step(102, [&] { ran << "102"; });
    trap.step(104, [&] {
        ran << "104";
        throw automation::Error(91, "Object variable or With block variable not set");
    });
    trap.step(106, [&] { ran << "106"; });
    EXPECT_EQ(ran, QStringList({"102", "104", "106"}));
    EXPECT_EQ(labelsReported(dialogs), QStringList({"100", "104"}));
    EXPECT_TRUE(
        dialogs.messages()[1].startsWith("Object variable or With block variable not set\r\n"));
    EXPECT_EQ(trap.reports(), 2);
}

TEST(ErrorTrapResume, AFailingTestEntersItsBlock) {
    ScriptedDialogs dialogs;
    ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    bool entered = false;
    // The condition throws, so the block is entered; a condition that returns false is neither
    // entered nor reported.
    if (trap.test(104, []() -> bool { throw failure; }))
        entered = true;
    EXPECT_TRUE(entered);
    EXPECT_FALSE(trap.test(106, [] { return false; }));
    EXPECT_EQ(labelsReported(dialogs), QStringList({"104"}));
}

TEST(ErrorTrapResume, AFailingExitTestLeavesTheLoop) {
    ScriptedDialogs dialogs;
    ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    int passes = 0;
    for (int i = 0; i < 10; ++i) {
        ++passes;
        // The condition throws at i == 2, exitTest answers true, and the loop breaks after three
        // passes with a single report.
        if (trap.exitTest(168, [&]() -> bool {
                if (i == 2)
                    throw failure;
                return false;
            }))
            break;
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(labelsReported(dialogs), QStringList({"168"}));
}

// A routine without a trap: the rest of it is abandoned.
void untrappedRoutine(QStringList& ran) {
    ran << "first half";
    throw automation::Error(53, "File not found");
}

// The error comes from untrappedRoutine, but it is reported under the step's label 112. The rest
// of that step is skipped, and the next step still runs.
TEST(ErrorTrapResume, AFailureInAnUntrappedCalleeIsReportedWithTheCallersLabel) {
    ScriptedDialogs dialogs;
    ErrorTrap trap(app::tags::FormLoad, dialogs);
    QStringList ran;
    trap.step(112, [&] {
        untrappedRoutine(ran);
        ran << "second half";
    });
    trap.step(114, [&] { ran << "next step"; });
    EXPECT_EQ(ran, QStringList({"first half", "next step"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        "File not found\r\nin Vandrel2021/08/31.Form1.Form_Load at line 112"));
}

TEST(ErrorTrapResume, AnyFailureIsReportedWithItsDescription) {
    ScriptedDialogs dialogs;
    ErrorTrap trap(app::tags::PushButton3Click, dialogs);
    // A standard exception is reported with its what() text, and std::bad_alloc is reported as
    // "Out of memory".
    trap.step(100, [] { throw std::runtime_error("disk on fire"); });
    trap.step(102, [] { throw std::bad_alloc(); });
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("disk on fire\r\n"));
    EXPECT_TRUE(dialogs.messages()[1].startsWith("Out of memory\r\n"));
}

} // namespace
