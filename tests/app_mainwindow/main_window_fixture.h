#pragma once

// What the main window's tests share: settings in a folder of their own, a program folder
// holding a chosen part of resources/, the real backend in a registry of the test's own, and
// dialogs and a message loop that the test scripts.

#include "app/mainwindow/form1.h"
#include "automation/registry.h"
#include "platform/doubles/scripted_dialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace mainwindowtest {

class MainWindowFixture {
public:
    // Fresh settings, dialogs, loop and registry with the backend; no window yet.
    void reset();
    // Removes every window the test left open.
    void closeAll();

    // A new program folder holding copies of these entries of resources/ ("Samples" copies
    // the folder); the path has a blank in it.
    QString programFolder(const QStringList& entries);

    app::Form1& createForm(const QString& folder);
    // Creates the window and runs its start-up.
    app::StartUp start(const QString& folder);

    template <class T> T* control(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }
    // The texts of the "Application Error" reports shown so far.
    QStringList reports() const;
    // The other messages shown so far.
    QStringList plainMessages() const;

    std::optional<QTemporaryDir> settings;
    std::optional<QTemporaryDir> folders;
    automation::ClassRegistry registry;
    std::unique_ptr<platform::ScriptedDialogs> dialogs;
    std::unique_ptr<platform::ScriptedMessageLoop> loop;
    // The loop the window yields to, when a test needs one of its own.
    platform::MessageLoop* ownLoop = nullptr;
    platform::FixedPointerPosition screenPointer;
    std::unique_ptr<app::Form1> form;
};

} // namespace mainwindowtest
