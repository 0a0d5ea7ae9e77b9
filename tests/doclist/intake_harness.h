/*
 * Fixture that wires a ListView1 and a DocumentIntake the way the main window does, over scripted
 * dialogs, a scripted message loop and a fixed pointer position. Both sets of hooks read and write
 * the same windowPointer and log each change in pointerChanges, so tests can mark the window busy
 * and see what the intake set. Helpers read back the list's texts and the Application Error
 * reports.
 */
#pragma once

#include "doclist/document_intake.h"
#include "doclist/list_view.h"
#include "file_tree.h"
#include "platform/doubles/scripted_dialogs.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace doclist::testing {

// The list and its intake as the main window wires them, with scripted dialogs, a temporary
// settings store and a program folder of its own.
class IntakeTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so settings and program exist before list and intake
    // take program.root(); setPath then sends user-scope INI settings to the temporary folder.
    IntakeTest() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        list.resize(400, 300);
    }

    QStringList entries() const {
        QStringList texts;
        // List texts are numbered from 1.
        for (int n = 1; n <= list.count(); ++n)
            texts << list.text(n);
        return texts;
    }
    // The texts of the "Application Error" reports.
    QStringList reports() const {
        QStringList texts;
        for (const auto& call : dialogs.calls())
            if (call.title == "Application Error")
                texts << call.text;
        return texts;
    }

    QTemporaryDir settings;
    FileTree program;
    int windowPointer = 0;
    std::vector<int> pointerChanges;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessageLoop loop;
    platform::FixedPointerPosition screen;
    ListView1 list{ListViewHooks{[this] { return windowPointer; },
                                 [this](int code) {
                                     windowPointer = code;
                                     pointerChanges.push_back(code);
                                 },
                                 program.root(), screen}};
    DocumentIntake intake{IntakeHooks{list, [this] { return windowPointer; },
                                      [this](int code) {
                                          windowPointer = code;
                                          pointerChanges.push_back(code);
                                      },
                                      program.root(), dialogs, loop}};
};

} // namespace doclist::testing
