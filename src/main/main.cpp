#include "automation/registry.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/install.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    wordproc::objects::registerWordBackend(automation::ClassRegistry::instance());
    wordproc::window::installDocumentWindows();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vandrel"));
    window.setWindowIcon(
        QIcon(QApplication::applicationDirPath() + QStringLiteral("/vandrel.png")));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
