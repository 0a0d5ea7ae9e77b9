#pragma once

#include "window_prompts.h"

#include <memory>

namespace wordproc::window {

// Hooks the document window into the object model: from now on an application that becomes
// visible opens a window. The prompts default to real dialogs.
void installDocumentWindows(std::shared_ptr<WindowPrompts> prompts = nullptr);

} // namespace wordproc::window
