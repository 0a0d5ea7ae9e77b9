#pragma once

#include "save_folders.h"
#include "window_prompts.h"

#include <memory>

namespace wordproc::window {

// Hooks the document window into the object model: from now on an application that becomes
// visible opens a window. The prompts default to real dialogs, the folders to the file system.
void installDocumentWindows(std::shared_ptr<WindowPrompts> prompts = nullptr,
                            SaveFolders folders = {});

} // namespace wordproc::window
