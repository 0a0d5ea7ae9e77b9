/*
 * Runs engine::DocumentSteps against the harness's fake word processor and checks what it leaves:
 * the working copy's flags, the paragraphs of the last document created, the calls made and the
 * error reports shown. Failures are injected with word.failAt by call name and occurrence. Each
 * test then reads the labels of the reports through reportedLabels. The fixture's one steps object
 * is reused across runs within a test, so a later run can keep values from an earlier one.
 */
#include "automation/variant.h"
#include "engine/document_steps.h"
#include "engine/duplicate_lines.h"
#include "engine_harness.h"
#include "services/error_report.h"

#include <limits>

namespace {

using automation::VariantType;

class DocumentStepsTest : public enginetest::EngineHarness {
protected:
    engine::WorkingCopy runOn(const QString& path, bool linesMode = true) {
        // The path and the mode are handed over as callables, read by the steps when they need
        // them; a callable that throws stands for an option that cannot be read.
        return steps.run([path] { return path; }, [linesMode] { return linesMode; });
    }
    // The paragraphs of the working copy the last run left.
    QStringList result() const { return word.applications().back()->documents.back()->paragraphs; }

    // Declared after the harness members it takes, which the base class has already built.
    engine::DocumentSteps steps{trap, dialogs, loop, registry};
};

// One injected failure: the call name as the fake records it, which call of that name fails (1 for
// the first of the run), and the label the report must carry.
struct FailingMember {
    const char* member;
    int occurrence;
    int label;
};

class AFailingCall : public DocumentStepsTest,
                     public ::testing::WithParamInterface<FailingMember> {};

// The document A, B, A, C with one frame: every step of preparation and of the lines mode runs.
TEST_P(AFailingCall, IsReportedWithItsStepsLabelAndTheStepsGoOn) {
    const FailingMember c = GetParam();
    const QString path = writeFile("doc.txt", {"A", "B", "A", "C"});
    // One frame, not in a table, so that counting and deleting frames are among the calls that can
    // fail.
    word.setTraits(path, {.framesInTable = {false}});
    // failAt counts from the calls already seen, and each test starts with a fresh fake, so
    // occurrence 2 of Range.Text is the second such call of this run.
    word.failAt(c.member, c.occurrence);
    runOn(path);
    ASSERT_FALSE(dialogs.calls().empty());
    // Only the first report is checked: once one step has failed, later ones may fail in turn, as
    // the missing-file test shows.
    EXPECT_EQ(dialogs.calls().at(0).text,
              app::ApplicationErrorText(app::tags::PushButton2Click, c.label,
                                        QStringLiteral("Fake failure at ") + c.member));
    EXPECT_EQ(dialogs.calls().at(0).style, platform::style::Exclamation);
}

// A member listed twice with different labels is called again by a later step; Frames.count and
// Frame.Delete share one label.
INSTANTIATE_TEST_SUITE_P(
    Labels, AFailingCall,
    ::testing::Values(
        FailingMember{"Documents.Open", 1, 114}, FailingMember{"Documents.add", 1, 116},
        FailingMember{"Range.FormattedText", 1, 118}, FailingMember{"Document.Close", 1, 120},
        FailingMember{"Frames.count", 1, 124}, FailingMember{"Frame.Delete", 1, 124},
        FailingMember{"Paragraphs.count", 1, 130}, FailingMember{"Paragraph.Range", 1, 132},
        FailingMember{"Range.Next", 1, 144}, FailingMember{"Range.Text", 1, 148},
        FailingMember{"Range.Text", 2, 150}, FailingMember{"Range.Delete", 1, 154},
        FailingMember{"Range.Previous", 1, 156}, FailingMember{"Range.Next", 2, 160},
        FailingMember{"Range.Text", 3, 166}, FailingMember{"Paragraphs.count", 2, 168},
        FailingMember{"Paragraphs.count", 5, 172}));

TEST_F(DocumentStepsTest, AFileThatCannotBeOpenedLeavesAnEmptyWorkingCopy) {
    // The failed open is followed by failures of the copy and of the close, labelled as in the
    // table above, yet a new document is still created and keeps its one empty paragraph.
    const engine::WorkingCopy copy = runOn(folder.filePath("missing.txt"));
    EXPECT_EQ(reportedLabels(), QStringList({"114", "118", "120"}));
    EXPECT_FALSE(copy.opened);
    EXPECT_TRUE(copy.created);
    EXPECT_FALSE(copy.stillProtected);
    EXPECT_EQ(result(), QStringList{""});
    EXPECT_EQ(word.applications().back()->documents.size(), 1u);
}

TEST_F(DocumentStepsTest, AFailureInsideClearFramesLeavesItAndTheRemovalRuns) {
    const QString path = writeFile("framed.txt", {"A", "A"});
    word.setTraits(path, {.framesInTable = {false, false}});
    // The two frames are deleted one by one; the second delete fails, one frame stays, and the
    // duplicate A is removed all the same.
    word.failAt("Frame.Delete", 2);
    runOn(path);
    EXPECT_EQ(reportedLabels(), QStringList{"124"});
    EXPECT_EQ(word.applications().back()->documents.back()->framesInTable.size(), 1u);
    EXPECT_EQ(result(), QStringList{"A"});
}

// A working copy whose copy or preparation failed must not be saved: the caller learns which.
struct StepOutcome {
    const char* failing; // nullptr: nothing fails
    bool copied;
    bool prepared;
};

class AFailedStep : public DocumentStepsTest, public ::testing::WithParamInterface<StepOutcome> {};

TEST_P(AFailedStep, IsToldByTheWorkingCopy) {
    const StepOutcome c = GetParam();
    const QString path = writeFile("framed.txt", {"A", "A"});
    word.setTraits(path, {.framesInTable = {false}});
    // A copy that fails still leaves the document prepared, and a failing frame step leaves it
    // copied but not prepared.
    if (c.failing)
        word.failAt(c.failing);
    const engine::WorkingCopy copy = runOn(path);
    EXPECT_TRUE(copy.opened);
    EXPECT_TRUE(copy.created);
    EXPECT_EQ(copy.copied, c.copied);
    EXPECT_EQ(copy.prepared, c.prepared);
}

INSTANTIATE_TEST_SUITE_P(Steps, AFailedStep,
                         ::testing::Values(StepOutcome{nullptr, true, true},
                                           StepOutcome{"Range.FormattedText", false, true},
                                           StepOutcome{"Frames.count", true, false},
                                           StepOutcome{"Frame.Delete", true, false}));

TEST_F(DocumentStepsTest, AStepOfANewDocumentThatFailsKeepsTheValueItHeld) {
    const engine::WorkingCopy first = runOn(writeFile("first.txt", {"A"}));
    // The fixture's single steps object runs twice: the failed add leaves the second working copy
    // with the first run's document, while the application, created anew on each run, differs.
    word.failAt("Documents.add");
    const engine::WorkingCopy second = runOn(writeFile("second.txt", {"B", "B"}));
    EXPECT_TRUE(second.opened);
    EXPECT_FALSE(second.created);
    EXPECT_TRUE(second.document == first.document);
    EXPECT_FALSE(second.application == first.application);
}

TEST_F(DocumentStepsTest, TheRemovalCountOverflowsAt32Bits) {
    // A document built straight from a state, outside any application, is enough for
    // RemoveDuplicateLines.
    auto state = std::make_shared<fake::DocumentState>();
    state->paragraphs = {"A", "A"};
    // Starting at the maximum, removing the second A would overflow: this is reported with its
    // label and the count stays where it was.
    engine::RemovalCount count = std::numeric_limits<engine::RemovalCount>::max();
    engine::RemoveDuplicateLines(trap, word.document(state), count, loop);
    EXPECT_EQ(reportedLabels(), QStringList{"158"});
    EXPECT_TRUE(dialogs.messages().at(0).startsWith("Overflow\r\n"));
    EXPECT_EQ(count, std::numeric_limits<engine::RemovalCount>::max());
}

TEST_F(DocumentStepsTest, CallsAreMadeByTheirWrittenNamesWithTheirArgumentTypes) {
    runOn(writeFile("doc.txt", {"A", "B", "A"}));
    const QStringList names = word.callNames();
    for (const char* name : {"Documents.Open", "Documents.add", "Paragraphs.count", "Range.Next",
                             "Range.Previous", "Document.Close"})
        EXPECT_TRUE(names.contains(name)) << name;
    // Each recorded call keeps its kind and positional arguments, so their types can be checked
    // after the run.
    for (const fake::Call& call : word.calls()) {
        const auto& args = call.args.positional;
        if (call.member == "Next" || call.member == "Previous") {
            EXPECT_EQ(args.at(0).type(), VariantType::Long);
        }
        // Only the indexed form of Paragraphs carries an argument; the bare collection is skipped.
        if (call.member == "Paragraphs" && !args.empty()) {
            EXPECT_EQ(args.at(0).type(), VariantType::Integer);
        }
        if (call.member == "Open") {
            EXPECT_EQ(args.size(), 1u);
            EXPECT_EQ(args.at(0).type(), VariantType::String);
        }
        if (call.member == "FormattedText" && call.kind == automation::CallKind::PropertyPut) {
            EXPECT_EQ(call.target, "Range");
        }
    }
}

// The faster path is asked for through the call layer; a backend without it (438) gets the
// literal steps, and the refusal is no error to report.
TEST_F(DocumentStepsTest, ABackendWithoutTheDirectPathGetsTheLiteralSteps) {
    // The fake answers DirectStory with a not-supported error, so the steps fall back to deleting
    // ranges one at a time.
    runOn(writeFile("doc.txt", {"A", "B", "A"}));
    const QStringList names = word.callNames();
    EXPECT_TRUE(names.contains("Document.DirectStory"));
    EXPECT_TRUE(names.contains("Range.Delete"));
    EXPECT_EQ(result(), QStringList({"A", "B"}));
    EXPECT_EQ(reportedLabels(), QStringList());
}

TEST_F(DocumentStepsTest, TheWordsModeRunsWhenOption1IsNotSetAndLinesWhenItCannotBeRead) {
    const QString path = writeFile("doc.txt", {"A", "A"});
    // The fake's Words collection always counts zero, so the words mode removes nothing from A, A.
    runOn(path, false);
    EXPECT_EQ(result(), QStringList({"A", "A"}));
    // The option callable throws: this is reported, and the lines mode runs in its place.
    steps.run([path] { return path; }, []() -> bool { throw std::runtime_error("unreadable"); });
    EXPECT_EQ(reportedLabels(), QStringList{"128"});
    EXPECT_EQ(result(), QStringList{"A"});
}

} // namespace
