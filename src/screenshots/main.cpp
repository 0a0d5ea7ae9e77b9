// Takes the README's pictures from the real windows: the main window with the samples listed,
// and the result window of one sample after a run, plain and showing what was removed. Run it on a
// virtual display, through scripts/screenshots.sh.

#include "app/mainwindow/form1.h"
#include "automation/registry.h"
#include "platform/doubles/scripted_dialogs.h"
#include "platform/qt/qt_message_loop.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/document_window.h"
#include "wordproc/window/install.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

namespace {

bool save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    if (window.grab().save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

wordproc::window::DocumentWindow* resultShowing(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* result = qobject_cast<wordproc::window::DocumentWindow*>(window))
            if (result->isVisible() && result->page()->toPlainText().contains(text))
                return result;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrel-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A first start, as a new user sees it, without touching this user's settings.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    wordproc::objects::registerWordBackend(automation::ClassRegistry::instance());
    wordproc::window::installDocumentWindows();

    // The run's messages are answered here: No to opening the Samples folder, OK to "Done.".
    platform::ScriptedDialogs dialogs;
    platform::QtMessageLoop loop;
    platform::QtPointerPosition screenPointer;
    app::Form1 form({dialogs, loop, screenPointer, QApplication::applicationDirPath()});
    if (form.Form_Load() != app::StartUp::ShowWindow)
        return 1;
    form.show();
    dialogs.queue(platform::answer::No);
    form.findChild<QPushButton*>(QStringLiteral("PushButton6"))->click();
    if (!save(form, folder + QStringLiteral("/main-window.png")))
        return 1;

    form.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    wordproc::window::DocumentWindow* result = resultShowing(QStringLiteral("Team meeting notes"));
    if (!result) {
        std::fprintf(stderr, "no result window for the meeting notes\n");
        return 1;
    }
    result->resize(880, 600); // a Letter page and its desk
    if (!save(*result, folder + QStringLiteral("/result-window.png")))
        return 1;
    result->nextRemoval(); // shows the removed text and goes to the first removal
    return save(*result, folder + QStringLiteral("/removed-text.png")) ? 0 : 1;
}
