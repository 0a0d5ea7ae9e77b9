#pragma once

// What the engine's fake-backed tests share: a fake word processor in a registry of its own,
// scripted dialogs and message loop, a trap reporting into them, and files in a temporary
// folder.

#include "automation/registry.h"
#include "engine/document_list.h"
#include "fake_word.h"
#include "platform/doubles/scripted_dialogs.h"
#include "services/error_trap.h"
#include "services/location_tags.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace enginetest {

// A list whose entries the test may change while a run yields.
class ListOfPaths : public engine::DocumentList {
public:
    QStringList paths;
    int count() const override { return paths.size(); }
    QString text(int n) const override;
};

class EngineHarness : public ::testing::Test {
protected:
    // Writes the paragraphs as lines of a new text file and returns its path.
    QString writeFile(const QString& name, const QStringList& paragraphs);
    // The labels of the error reports shown, in order.
    QStringList reportedLabels() const;
    // The messages shown that are not error reports.
    QStringList plainMessages() const;

    QTemporaryDir folder;
    automation::ClassRegistry registry;
    fake::FakeWord word{registry};
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessageLoop loop;
    app::ErrorTrap trap{app::tags::PushButton2Click, dialogs};
};

} // namespace enginetest
