/*
 * Registers a window opener with the object model: each application it hands over gets a new
 * DocumentWindow, shown at once and returned inside a WindowLink.
 */
#include "install.h"

#include "document_window.h"
#include "qt_window_prompts.h"
#include "window_link.h"

namespace wordproc::window {

void installDocumentWindows(std::shared_ptr<WindowPrompts> prompts, SaveFolders folders) {
    // Null prompts fall back to Qt dialogs.
    if (!prompts)
        prompts = std::make_shared<QtWindowPrompts>();
    objects::setWindowOpener([prompts, folders](std::shared_ptr<objects::Application> application) {
        auto* window = new DocumentWindow(std::move(application), prompts, folders);
        window->show();
        return std::make_unique<WindowLink>(window);
    });
}

} // namespace wordproc::window
