#include "app/mainwindow/form1.h"
#include "automation/registry.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_loop.h"
#include "wordproc/convert/converter.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/install.h"

#include <QApplication>

int main(int argc, char** argv) {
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
