#include "app/mainwindow/form1.h"
#include "automation/registry.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_loop.h"
#include "wordproc/convert/converter.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/install.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// The window takes no arguments; asked for help, say so and where the command line is.
bool helpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (helpAsked(argc, argv)) {
        std::puts("Usage: vandrel\n"
                  "Opens the Vandrel window, which removes duplicate paragraphs or repeated words "
                  "from the documents you list.\n"
                  "To clean documents without the window: vandrel-cli --help");
        return 0;
    }
    QApplication application(argc, argv);
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vandrel"));
    wordproc::objects::registerWordBackend(automation::ClassRegistry::instance());
    wordproc::window::installDocumentWindows();

    platform::QtDialogs dialogs;
    platform::QtMessageLoop loop;
    platform::QtPointerPosition screenPointer;
    app::Form1 form({dialogs, loop, screenPointer, QApplication::applicationDirPath(),
                     automation::ClassRegistry::instance(),
                     [](const QStringList& files, const std::function<void()>& idle) {
                         wordproc::convert::Converter::shared().prepare(files, idle);
                     }});
    dialogs.setParentWidget(&form);
    if (form.Form_Load() == app::StartUp::EndProgram)
        return 1;
    form.show();
    // Result windows outlive the main window; the program ends with the last window.
    return application.exec();
}
