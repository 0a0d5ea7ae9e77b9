/*
 * Keeps one process-wide window opener in a function-local static that starts out empty. Setting
 * it replaces the previous opener, and windowOpener hands out a reference to the stored one.
 */
#include "window_hook.h"

namespace wordproc::objects {

namespace {
WindowOpener& installedOpener() {
    static WindowOpener opener;
    return opener;
}
} // namespace

void setWindowOpener(WindowOpener opener) {
    installedOpener() = std::move(opener);
}

const WindowOpener& windowOpener() {
    return installedOpener();
}

} // namespace wordproc::objects
