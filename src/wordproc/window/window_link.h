#pragma once

#include "document_window.h"
#include "wordproc/objects/window_hook.h"

#include <QPointer>

namespace wordproc::window {

// The application's hold on its document window; harmless once the window is gone.
class WindowLink : public objects::WindowHandle {
public:
    explicit WindowLink(DocumentWindow* window) : window_(window) {}

    void showActiveDocument() override;
    void close() override;

private:
    QPointer<DocumentWindow> window_;
};

} // namespace wordproc::window
