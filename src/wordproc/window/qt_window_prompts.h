#pragma once

#include "window_prompts.h"

namespace wordproc::window {

// The window's questions as real dialogs.
class QtWindowPrompts : public WindowPrompts {
public:
    std::optional<SaveTarget> askSavePath(QWidget* parent, const QString& proposedPath,
                                          bool offerTracking) override;
    UnsavedAnswer askUnsavedChanges(QWidget* parent, const QString& documentName) override;
    void reportError(QWidget* parent, const QString& message) override;
};

} // namespace wordproc::window
