#pragma once

#include "automation/direct_story.h"
#include "automation/object.h"
#include "platform/message_loop.h"

#include <QElapsedTimer>

namespace engine {

// Which way the removal modes reach the working copy's text.
enum class RemovalPath {
    // Direct calls where the backend offers them (same documents, far fewer calls); the
    // literal steps otherwise.
    Fastest,
    // The literal steps, one call by name each: the reference a faster path must agree with.
    StepByStep,
};

// The backend's direct view of the document's main text, held for one mode run.
class DirectAccess {
public:
    // Asks the document for "DirectStory"; empty when the backend lacks it (438) or the
    // call fails in any other way, which the literal steps then meet and report themselves.
    static DirectAccess of(const automation::Object& document, RemovalPath path);

    explicit operator bool() const { return story_ != nullptr; }
    automation::DirectStory& story() const { return *story_; }

private:
    automation::Object holder_;
    automation::DirectStory* story_ = nullptr;
};

// Yields at the first call and then at most every 20 ms: often enough for the window (a run
// can always be interrupted), rarely enough not to cost.
class PacedYield {
public:
    explicit PacedYield(platform::MessageLoop& loop);
    void operator()();

private:
    platform::MessageLoop& loop_;
    QElapsedTimer sinceLast_;
};

// A span of the direct view, or Nothing; using Nothing raises 91 as a call on it would.
using DirectSpan = std::optional<automation::TextSpan>;
automation::TextSpan checked(const DirectSpan& span);

} // namespace engine
