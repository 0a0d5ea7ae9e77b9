#pragma once

// How a document window plugs into the object model without the object model depending on
// widgets: the window library installs an opener, and the application calls it when it
// becomes visible. Without an opener (the headless front end, tests) nothing is shown.

#include <functional>
#include <memory>

namespace wordproc::objects {

class Application;

// The object model's hold on an open window.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;
    // The application's active document changed (opened, added or closed); show it.
    virtual void showActiveDocument() = 0;
    // Closes the window without asking anything; the window does not report back.
    virtual void close() = 0;
};

// Opens a window for the application and returns the handle to it. The window reports a
// close by the user through Application::windowClosedByUser().
using WindowOpener = std::function<std::unique_ptr<WindowHandle>(std::shared_ptr<Application>)>;

// Replaces the installed opener; an empty opener shows nothing.
void setWindowOpener(WindowOpener opener);
const WindowOpener& windowOpener();

} // namespace wordproc::objects
