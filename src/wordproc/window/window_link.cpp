/*
 * Forwards window commands to a document window, doing nothing once that window is gone.
 */
#include "window_link.h"

namespace wordproc::window {

void WindowLink::showActiveDocument() {
    if (window_)
        window_->showActiveDocument();
}

void WindowLink::close() {
    if (window_)
        window_->closeQuietly();
}

} // namespace wordproc::window
