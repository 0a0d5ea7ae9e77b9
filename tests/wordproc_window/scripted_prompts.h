/*
 * Stands in for the window's prompts in tests: every question, error and desktop-open request
 * appends a line to asked, so a test can compare the exact sequence afterwards. Answers come from
 * the public fields, which a test fills before triggering a window action. Save targets and
 * unsaved-change answers are consumed front-first, one per question. Once a queue is empty, a save
 * question yields no target and an unsaved question yields Cancel. Preferences live in an
 * in-memory map that defaults to false.
 */
#pragma once

#include "wordproc/window/window_prompts.h"

#include <QMap>
#include <QStringList>
#include <deque>

namespace wordproc::test {

// Answers the window's questions from queues and records every question asked.
class ScriptedPrompts : public window::WindowPrompts {
public:
    std::optional<window::SaveTarget> askSavePath(QWidget*, const QString& proposedPath,
                                                  bool offerTracking) override {
        // The tracking flag appears in the recorded line, so a test can tell whether tracking was
        // offered.
        asked << QStringLiteral("save as ") + proposedPath +
                     (offerTracking ? QStringLiteral(" (tracking offered)") : QString());
        // An empty queue means the user dismissed the dialog, so a test that queues nothing
        // cancels every save.
        if (savePaths.empty())
            return std::nullopt;
        auto target = savePaths.front();
        savePaths.pop_front();
        return target;
    }
    window::UnsavedAnswer askUnsavedChanges(QWidget*, const QString& documentName) override {
        asked << QStringLiteral("unsaved ") + documentName;
        const auto answer =
            unsavedAnswers.empty() ? window::UnsavedAnswer::Cancel : unsavedAnswers.front();
        if (!unsavedAnswers.empty())
            unsavedAnswers.pop_front();
        return answer;
    }
    void reportError(QWidget*, const QString& message) override {
        asked << QStringLiteral("error ") + message;
    }

    bool openWithDesktop(const QString& path) override {
        asked << QStringLiteral("open ") + path;
        // A test sets desktopOpens to false to simulate the desktop failing to open the file.
        return desktopOpens;
    }
    // Unset keys read as false without being inserted, so reading a preference never adds it to
    // the map.
    bool preference(const QString& key) override { return preferences.value(key, false); }
    void setPreference(const QString& key, bool value) override { preferences[key] = value; }

    std::deque<window::SaveTarget> savePaths;
    bool desktopOpens = true;
    QMap<QString, bool> preferences;
    std::deque<window::UnsavedAnswer> unsavedAnswers;
    QStringList asked;
};

} // namespace wordproc::test
