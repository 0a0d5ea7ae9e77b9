#pragma once

#include "window_prompts.h"

namespace wordproc::window {

// The window's questions as real dialogs, files opened by the desktop's file associations.
class QtWindowPrompts : public WindowPrompts {
public:
    std::optional<SaveTarget> askSavePath(QWidget* parent, const QString& proposedPath,
                                          bool offerTracking) override;
    UnsavedAnswer askUnsavedChanges(QWidget* parent, const QString& documentName) override;
    void reportError(QWidget* parent, const QString& message) override;
    bool openWithDesktop(const QString& path) override;
    // Kept in the program's settings file, in a section of their own.
    bool preference(const QString& key) override;
    void setPreference(const QString& key, bool value) override;
};

} // namespace wordproc::window
