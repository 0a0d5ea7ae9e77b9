/*
 * Tests of the batch run behind the button handler, driven through the engine harness's fake
 * word-processor applications. The fixture builds a BatchRun over a list of paths, counts reads of
 * the mode callback and records each mouse-pointer code set. Scripted dialogs answer prompts, and
 * a scripted message loop lets tests act during yields. The tests cover the empty list, a visible
 * cleaned working copy per file, ignoring a second press, reading the mode per document, counting
 * the list once, skipping a protected copy and the warning when an instance is already running.
 */
#include "engine/batch_run.h"
#include "engine/word_availability.h"
#include "engine_harness.h"

namespace {

using enginetest::EngineHarness;

class BatchRunTest : public EngineHarness {
protected:
    // option1 counts every read and returns the current linesMode, so a test can switch modes
    // mid-run; setMousePointer appends each code in order.
    engine::BatchRun run{{.list = list,
                          .option1 =
                              [this] {
                                  ++option1Reads;
                                  return linesMode;
                              },
                          .setMousePointer = [this](int code) { pointers.push_back(code); },
                          .dialogs = dialogs,
                          .loop = loop,
                          .registry = registry}};

    // A running instance whose default property reads `name`.
    void startRunningInstance(const QString& name) {
        // The fake state's name is what the instance's default property returns.
        auto state = std::make_shared<fake::ApplicationState>();
        state->name = name;
        // Registered as the active object under the class name Word.Application.
        registry.registerActive("Word.Application", word.application(state));
    }
    int visibleApplications() const {
        // Counts the fake applications whose visible flag is set.
        return std::count_if(word.applications().begin(), word.applications().end(),
                             [](const auto& a) { return a->visible; });
    }
    // The paragraphs of the working copy of the n-th application created.
    QStringList workingCopy(int n) const {
        // n is one-based; documents.at(1) is that application's second document, taken here as the
        // working copy.
        return word.applications().at(n - 1)->documents.at(1)->paragraphs;
    }

    enginetest::ListOfPaths list;
    // Starts true, so the lines mode is used unless a test changes it.
    bool linesMode = true;
    int option1Reads = 0;
    std::vector<int> pointers;
};

TEST_F(BatchRunTest, EmptyListSaysSoAndTouchesNothing) {
    run.PushButton2_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"No files added."});
    EXPECT_EQ(dialogs.calls().at(0).style, platform::style::OkOnly);
    // An empty list sets no pointer and creates no application.
    EXPECT_TRUE(pointers.empty());
    EXPECT_TRUE(word.applications().empty());
    EXPECT_FALSE(run.busy());
}

TEST_F(BatchRunTest, EveryDocumentGetsAVisibleCleanedWorkingCopyThenDone) {
    // a.txt's A, B, A should become A, B, and b.txt's x, x should become x, while c.txt has
    // nothing to remove.
    list.paths = {writeFile("a.txt", {"A", "B", "A"}), writeFile("b.txt", {"x", "x"}),
                  writeFile("c.txt", {"one"})};
    run.PushButton2_Click();
    ASSERT_EQ(word.applications().size(), 3u);
    EXPECT_EQ(visibleApplications(), 3);
    EXPECT_EQ(workingCopy(1), QStringList({"A", "B"}));
    EXPECT_EQ(workingCopy(2), QStringList({"x"}));
    EXPECT_EQ(workingCopy(3), QStringList({"one"}));
    for (const auto& application : word.applications())
        EXPECT_TRUE(application->documents.at(0)->closed);
    // The pointer is set once before and once after the whole run, not once per document.
    EXPECT_EQ(pointers, std::vector<int>({11, 0}));
    EXPECT_EQ(dialogs.messages(), QStringList{"Done."});
    EXPECT_FALSE(run.busy());
}

TEST_F(BatchRunTest, ASecondPressDuringTheRunIsIgnored) {
    list.paths = {writeFile("a.txt", {"A", "B", "A"})};
    bool busyDuringYield = false;
    // During the first yield the handler is re-entered; busy() must be true then, and the inner
    // press must neither create a second application nor add a second "Done.".
    loop.onYield(1, [&] {
        busyDuringYield = run.busy();
        run.PushButton2_Click();
    });
    run.PushButton2_Click();
    EXPECT_TRUE(busyDuringYield);
    EXPECT_EQ(word.applications().size(), 1u);
    EXPECT_EQ(dialogs.messages(), QStringList{"Done."});
    EXPECT_FALSE(run.busy());
}

TEST_F(BatchRunTest, TheModeIsReadForEachDocument) {
    list.paths = {writeFile("a.txt", {"A", "A"}), writeFile("b.txt", {"B", "B"})};
    // After the first yield the mode switches to words, so only the second file goes the words
    // way: exactly one Range.Words call.
    loop.onYield(1, [&] { linesMode = false; });
    run.PushButton2_Click();
    EXPECT_EQ(option1Reads, 2);
    EXPECT_EQ(workingCopy(1), QStringList({"A"}));
    EXPECT_EQ(workingCopy(2), QStringList({"B", "B"}));
    EXPECT_EQ(word.callNames().filter("Range.Words").size(), 1);
}

TEST_F(BatchRunTest, TheListIsCountedOnceAndReadByPosition) {
    list.paths = {writeFile("a.txt", {"A", "A"}), writeFile("b.txt", {"B"})};
    const QString moved = writeFile("moved.txt", {"M", "M"});
    // One path is replaced and another appended mid-run; still only two applications are made, and
    // the second reads moved.txt, so the count is taken once but each entry is read when it is
    // reached.
    loop.onYield(1, [&] {
        list.paths[1] = moved;
        list.paths << writeFile("late.txt", {"L"});
    });
    run.PushButton2_Click();
    ASSERT_EQ(word.applications().size(), 2u);
    EXPECT_EQ(workingCopy(2), QStringList({"M"}));
}

TEST_F(BatchRunTest, AProtectedWorkingCopyIsSkippedAndTheRunGoesOn) {
    list.paths = {writeFile("locked.txt", {"A", "A"}), writeFile("open.txt", {"B", "B"})};
    // Gives the first file's working copy password protection, so that file has to be skipped.
    word.setTraits(list.paths[0], {.protection = 3, .password = true, .framesInTable = {}});
    run.PushButton2_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList(
                  {"Document1 is protected. \r\n\r\nPlease remove read-only protection", "Done."}));
    // The protected copy stays hidden and unchanged, while the next file is still cleaned and
    // shown.
    EXPECT_FALSE(word.applications().at(0)->visible);
    EXPECT_EQ(workingCopy(1), QStringList({"A", "A"}));
    EXPECT_TRUE(word.applications().at(1)->visible);
    EXPECT_EQ(workingCopy(2), QStringList({"B"}));
}

// One case: the running instance's name, the queued answer, and whether the warning and the run
// are expected.
struct RunningCase {
    const char* runningName;
    int answer; // the button pressed on the warning
    bool warned;
    bool runs;
};

class BatchRunWithWordRunning : public BatchRunTest,
                                public ::testing::WithParamInterface<RunningCase> {};

TEST_P(BatchRunWithWordRunning, WarnsAndLetsTheUserDecide) {
    const RunningCase c = GetParam();
    startRunningInstance(c.runningName);
    list.paths = {writeFile("a.txt", {"A"})};
    dialogs.queue(c.answer);
    run.PushButton2_Click();
    QStringList expected;
    // The warning comes first, and only when a warning is expected.
    if (c.warned)
        expected << engine::WordOpenWarning();
    if (c.runs)
        expected << "Done.";
    EXPECT_EQ(dialogs.messages(), expected);
    if (c.warned) {
        EXPECT_EQ(dialogs.calls().at(0).style, platform::style::YesNo);
    }
    EXPECT_EQ(word.applications().size(), c.runs ? 1u : 0u);
    EXPECT_EQ(pointers.empty(), !c.runs);
    EXPECT_FALSE(run.busy());
}

// Only the exact name "Microsoft Word" warns; a lowercase letter or a trailing space means no
// warning and the run goes ahead. After a warning, No stops the run and Yes lets it run.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRunWithWordRunning,
    ::testing::Values(RunningCase{"Microsoft Word", platform::answer::No, true, false},
                      RunningCase{"Microsoft Word", platform::answer::Yes, true, true},
                      RunningCase{"Microsoft word", platform::answer::No, false, true},
                      RunningCase{"Microsoft Word ", platform::answer::No, false, true}));

} // namespace
