/*
 * Checks closing before and after yielding, so a close during the yield also ends the handler.
 */
#include "window_message_loop.h"

namespace app {

void WindowMessageLoop::yield() {
    if (closed_)
        throw WindowClosed{};
    events_.yield();
    if (closed_)
        throw WindowClosed{};
}

} // namespace app
