#pragma once

#include "platform/message_loop.h"

namespace app {

// Thrown out of a yield once the main window has closed: whatever handler was yielding stops
// at once. Deliberately not a std::exception, so no error trap reports it.
struct WindowClosed {};

// The message loop as the main window's handlers see it: once the window has closed, every
// yield ends the handler that made it.
class WindowMessageLoop : public platform::MessageLoop {
public:
    explicit WindowMessageLoop(platform::MessageLoop& events) : events_(events) {}

    void yield() override;
    void windowClosed() { closed_ = true; }
    bool closed() const { return closed_; }

private:
    platform::MessageLoop& events_;
    bool closed_ = false;
};

// Runs a handler of the main window; a handler stopped by the window's closing just ends.
template <class F> void runUntilWindowCloses(F&& handler) {
    try {
        handler();
    } catch (const WindowClosed&) {
    }
}

} // namespace app
