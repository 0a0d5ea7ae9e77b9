/*
 * Builds a fresh, isolated world for each main-window test and reads back what the window showed.
 * reset closes any open windows, replaces the temporary settings and folder directories, points
 * the INI user scope at the new settings directory, refills the registry with the backend and
 * creates new scripted dialogs and loop. programFolder fills numbered folders with copied
 * resources. createForm builds Form1 on those services, and reports and plainMessages split the
 * recorded message boxes by title. Windows are closed first because the dialogs, loop and folders
 * the form was built on are about to be replaced.
 */
#include "main_window_fixture.h"

#include "services/error_report.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/document_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace mainwindowtest {

namespace {

// Copies a file, or a directory's files one level deep; entryList(QDir::Files) leaves out
// subfolders, so nested folders are not copied. QFile::copy also fails when the target already
// exists, and any failure ends the whole test run through qFatal.
void copyEntry(const QString& from, const QString& to) {
    if (QFileInfo(from).isDir()) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            copyEntry(from + QChar(u'/') + name, to + QChar(u'/') + name);
    } else if (!QFile::copy(from, to)) {
        qFatal("cannot copy %s", qPrintable(from));
    }
}

} // namespace

void MainWindowFixture::reset() {
    closeAll();
    // emplace destroys the previous temporary directory with its contents before making a new
    // empty one, so no stored setting survives into the next test.
    settings.emplace();
    folders.emplace();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings->path());
    registry.clear();
    wordproc::objects::registerWordBackend(registry);
    dialogs = std::make_unique<platform::ScriptedDialogs>();
    loop = std::make_unique<platform::ScriptedMessageLoop>();
    // With no loop of its own, createForm hands the form the scripted loop.
    ownLoop = nullptr;
}

void MainWindowFixture::closeAll() {
    form.reset();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* result = qobject_cast<wordproc::window::DocumentWindow*>(window))
            result->closeQuietly();
    // Runs the pending deferred deletions now, so closed windows are gone before the next test
    // looks at top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString MainWindowFixture::programFolder(const QStringList& entries) {
    // The counter is static, so names keep growing across tests and calls: the second call ever
    // gives "Program Files 2/…".
    static int made = 0;
    const QString folder =
        folders->filePath(QStringLiteral("Program Files %1/Vandrel").arg(++made));
    QDir().mkpath(folder);
    for (const QString& entry : entries)
        copyEntry(QStringLiteral(VANDREL_RESOURCES "/") + entry, folder + QChar(u'/') + entry);
    return folder;
}

app::Form1& MainWindowFixture::createForm(const QString& folder) {
    form = std::make_unique<app::Form1>(
        app::Form1Services{*dialogs, ownLoop ? *ownLoop : *loop, screenPointer, folder, registry});
    return *form;
}

app::StartUp MainWindowFixture::start(const QString& folder) {
    return createForm(folder).Form_Load();
}

QStringList MainWindowFixture::reports() const {
    QStringList texts;
    for (const auto& call : dialogs->calls())
        if (call.kind == platform::ScriptedDialogs::Kind::MessageBox &&
            call.title == app::ApplicationErrorTitle)
            texts << call.text;
    return texts;
}

QStringList MainWindowFixture::plainMessages() const {
    QStringList texts;
    for (const auto& call : dialogs->calls())
        if (call.kind == platform::ScriptedDialogs::Kind::MessageBox &&
            call.title != app::ApplicationErrorTitle)
            texts << call.text;
    return texts;
}

} // namespace mainwindowtest
