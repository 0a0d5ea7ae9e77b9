/*
 * Tests how the engine decides whether Word can be used. CheckWordAvailable creates an instance
 * through the registry, quits it, and warns only when creation fails. IsWordRunning looks at the
 * registered active object and accepts only an exact application name. WarnIfWordOpen asks a
 * Yes/No question when an instance is running. The harness supplies a registry that holds the
 * fake's class and scripted dialogs that record each message.
 */
#include "engine/word_availability.h"
#include "engine_harness.h"

namespace {

using engine::WordCheck;

class WordAvailabilityTest : public enginetest::EngineHarness {
protected:
    // The instance is registered as the active object without going through the registry's class,
    // so word.applications() does not list it.
    void startRunningInstance(const QString& name) {
        auto state = std::make_shared<fake::ApplicationState>();
        state->name = name;
        registry.registerActive("Word.Application", word.application(state));
    }
};

TEST_F(WordAvailabilityTest, AnApplicationThatCanBeCreatedIsQuitAgainSilently) {
    EXPECT_EQ(engine::CheckWordAvailable(dialogs, registry), WordCheck::Available);
    ASSERT_EQ(word.applications().size(), 1u);
    // The one instance created for the check must be quit before the check returns.
    EXPECT_TRUE(word.applications()[0]->quit);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WordAvailabilityTest, AFailingQuitIsIgnored) {
    word.failAt("Application.Quit");
    EXPECT_EQ(engine::CheckWordAvailable(dialogs, registry), WordCheck::Available);
    EXPECT_TRUE(dialogs.calls().empty());
}

// An empty registry has no class to create, so exactly one OK-only message is shown, using the
// default title, and the caller is told to end the program.
TEST(WordAvailability, WithoutAnyBackendTheProgramIsToldToEndAfterTheMessage) {
    automation::ClassRegistry empty;
    platform::ScriptedDialogs dialogs;
    dialogs.setDefaultTitle("Vandrel");
    EXPECT_EQ(engine::CheckWordAvailable(dialogs, empty), WordCheck::EndProgram);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const auto& call = dialogs.calls()[0];
    EXPECT_EQ(call.style, platform::style::OkOnly);
    EXPECT_EQ(call.title, "Vandrel");
    EXPECT_TRUE(call.text.startsWith(
        "Error 842001. A normal instance of Word could not be created.\r\n\r\n1. Please make "
        "sure Word is installed on this computer.\r\n\r\n2. Please open Word normally"));
    EXPECT_TRUE(call.text.endsWith("except for the rare Word Starter and Student editions."));
    // Four blank-line breaks mean the message has five paragraphs.
    EXPECT_EQ(call.text.count("\r\n\r\n"), 4);
}

TEST_F(WordAvailabilityTest, OnlyARunningObjectNamedExactlyLikeWordCounts) {
    EXPECT_FALSE(engine::IsWordRunning(registry));
    startRunningInstance("Microsoft Word (fake)");
    EXPECT_FALSE(engine::IsWordRunning(registry));
    // The test expects that after the object activeObject returns is revoked, the instance still
    // registered is the exactly named one, so the answer becomes true.
    startRunningInstance("Microsoft Word");
    registry.revokeActive(registry.activeObject("Word.Application"));
    EXPECT_TRUE(engine::IsWordRunning(registry));
}

TEST_F(WordAvailabilityTest, AnUnreadableNameCountsAsNotRunning) {
    startRunningInstance("Microsoft Word");
    // Every recorded call under this name fails, so the instance's name cannot be read and the
    // check answers false rather than raising.
    word.failAt("Application.", 0);
    EXPECT_FALSE(engine::IsWordRunning(registry));
}

TEST_F(WordAvailabilityTest, TheWarningOffersYesAndNo) {
    startRunningInstance("Microsoft Word");
    dialogs.queue(platform::answer::No);
    // Answering No returns true and answering Yes returns false; only the first question's text
    // and style are checked.
    EXPECT_TRUE(engine::WarnIfWordOpen(dialogs, registry));
    dialogs.queue(platform::answer::Yes);
    EXPECT_FALSE(engine::WarnIfWordOpen(dialogs, registry));
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].text,
              "Word may be open. It is recommended that you close Word first. Use Ctrl+Alt+Del > "
              "Task Manager > WINWORD.EXE if necessary.\r\n\r\nWould you like to proceed anyway?");
    EXPECT_EQ(dialogs.calls()[0].style, platform::style::YesNo);
}

} // namespace
