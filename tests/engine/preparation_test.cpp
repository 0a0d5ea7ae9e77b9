/*
 * Tests the document preparation routines StillProtected and ClearFrames against the recording
 * fake of Word. Each test fills in a DocumentState named "Document3" with one paragraph and wraps
 * it with word.document, so the routine runs directly on the fake without the registry. Assertions
 * check the recorded "<Object>.<member>" names, what is left in the state, and the messages kept
 * by the harness's scripted dialogs. Failures are injected with failAt, either at the first call
 * of a member or, with occurrence 0, at every call.
 */
#include "automation/error.h"
#include "engine/document_preparation.h"
#include "engine_harness.h"

#include <QRegularExpression>

namespace {

class PreparationTest : public enginetest::EngineHarness {
protected:
    // Each call builds a new object over the same shared state, so anything a test sets on state
    // beforehand is what the routine sees.
    automation::Object workingCopy() { return word.document(state); }

    // gtest constructs a fresh fixture per test, so every test starts from its own
    // single-paragraph document.
    std::shared_ptr<fake::DocumentState> state = [] {
        auto s = std::make_shared<fake::DocumentState>();
        s->name = "Document3";
        s->paragraphs = {"A"};
        return s;
    }();
};

// One row of the protection table: the document's starting protection and password, an optional
// member to break, and the three outcomes the row expects.
struct ProtectionCase {
    int protection;
    bool password;
    const char* failing; // a member that always fails, or ""
    bool stillProtected;
    bool unprotectCalled;
    bool messageShown;
};

class StillProtectedCase : public PreparationTest,
                           public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(StillProtectedCase, TellsAndWarnsOnlyWhenProtectionRemains) {
    const ProtectionCase c = GetParam();
    state->protection = c.protection;
    state->password = c.password;
    // A non-empty name has a first character other than NUL; only then is that member made to fail
    // at every call.
    if (*c.failing)
        word.failAt(c.failing, 0);
    EXPECT_EQ(engine::StillProtected(workingCopy(), dialogs), c.stillProtected);
    EXPECT_EQ(word.callNames().contains("Document.Unprotect"), c.unprotectCalled);
    const QStringList expected{
        "Document3 is protected. \r\n\r\nPlease remove read-only protection"};
    EXPECT_EQ(dialogs.messages(), c.messageShown ? expected : QStringList());
    if (c.messageShown) {
        EXPECT_EQ(dialogs.calls().at(0).style, platform::style::OkOnly);
    }
}

// Rows traced: -1 means no protection, so no calls and no message; 3 without a password is
// unprotected silently; 2 with a password stays protected, so Unprotect is tried and the OK-only
// message follows; a failing ProtectionType read counts as still protected; a failing name read
// still reports protection but shows no message.
INSTANTIATE_TEST_SUITE_P(
    Cases, StillProtectedCase,
    ::testing::Values(ProtectionCase{-1, false, "", false, false, false},
                      ProtectionCase{3, false, "", false, true, false},
                      ProtectionCase{2, true, "", true, true, true},
                      ProtectionCase{-1, false, "Document.ProtectionType", true, true, true},
                      ProtectionCase{3, true, "Document.name", true, true, false}));

// One frame-clearing scenario: which frames sit inside a table, the frame calls expected in order,
// and how many frames remain.
struct FramesCase {
    std::vector<bool> framesInTable;
    QStringList expectedCalls; // frame clearing calls, in order
    std::size_t framesLeft;
};

class ClearFramesCase : public PreparationTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(ClearFramesCase, ClearsTheFirstFrameUntilNoneIsLeftOrNoneGoes) {
    const FramesCase c = GetParam();
    state->framesInTable = c.framesInTable;
    engine::ClearFrames(workingCopy());
    // Only the frame-related calls are kept, so other calls the routine makes do not affect the
    // comparison.
    EXPECT_EQ(word.callNames().filter(QRegularExpression("^(Frames.count|Frame.Delete|"
                                                         "Rows.WrapAroundText)$")),
              c.expectedCalls);
    EXPECT_EQ(state->framesInTable.size(), c.framesLeft);
    EXPECT_TRUE(dialogs.calls().empty());
}

// With no frames, a single count ends the loop. Two free frames are deleted one at a time, with a
// count after each until it reads 0. In {false, true, false}, the first frame is deleted; the next
// is in a table, so its rows are unwrapped instead, and the count stays at 2, which ends the loop
// with two frames left.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearFramesCase,
    ::testing::Values(FramesCase{{}, {"Frames.count"}, 0},
                      FramesCase{{false, false},
                                 {"Frames.count", "Frame.Delete", "Frames.count", "Frame.Delete",
                                  "Frames.count"},
                                 0},
                      FramesCase{{false, true, false},
                                 {"Frames.count", "Frame.Delete", "Frames.count",
                                  "Rows.WrapAroundText", "Frames.count"},
                                 2}));

TEST_F(PreparationTest, AFrameWithinATableHasItsTableUnwrappedThroughItsOwnRange) {
    state->framesInTable = {true};
    engine::ClearFrames(workingCopy());
    const auto& calls = word.calls();
    const auto information = std::find_if(
        calls.begin(), calls.end(), [](const fake::Call& c) { return c.member == "Information"; });
    ASSERT_NE(information, calls.end());
    // The Information argument must arrive as an Integer variant, not merely as a value that
    // converts to 12.
    EXPECT_EQ(information->args.positional.at(0).type(), automation::VariantType::Integer);
    EXPECT_EQ(information->args.positional.at(0).toLong(), 12);
    const auto wrap = std::find_if(calls.begin(), calls.end(), [](const fake::Call& c) {
        return c.member == "WrapAroundText";
    });
    ASSERT_NE(wrap, calls.end());
    EXPECT_EQ(wrap->kind, automation::CallKind::PropertyPut);
    // For a property put, the value being assigned is the last positional argument.
    EXPECT_EQ(wrap->args.positional.back().type(), automation::VariantType::Boolean);
    EXPECT_FALSE(wrap->args.positional.back().toBool());
}

// failAt's default occurrence of 1 makes the first Delete raise; the error leaves ClearFrames and
// no second Delete is attempted.
TEST_F(PreparationTest, AFailingCallLeavesClearFramesAtOnce) {
    state->framesInTable = {false, false};
    word.failAt("Frame.Delete");
    EXPECT_THROW(engine::ClearFrames(workingCopy()), automation::Error);
    EXPECT_EQ(word.callNames().filter("Frame.Delete").size(), 1);
}

} // namespace
