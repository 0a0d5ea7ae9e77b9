#pragma once

#include "save_target.h"

#include <QString>
#include <optional>

class QWidget;

namespace wordproc::window {

enum class UnsavedAnswer { Save, DontSave, Cancel };

// The questions the document window asks the user, and what it asks of the desktop (opening a
// file, the window's own preferences); tests answer them without dialogs.
class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;
    // The file to save the document as, starting from the proposed path, and whether to save
    // the removals as tracked changes when `offerTracking`; nullopt when the user cancels.
    virtual std::optional<SaveTarget> askSavePath(QWidget* parent, const QString& proposedPath,
                                                  bool offerTracking) = 0;
    // What to do with unsaved changes of the document before its window closes.
    virtual UnsavedAnswer askUnsavedChanges(QWidget* parent, const QString& documentName) = 0;
    // Tells the user that something failed (a save).
    virtual void reportError(QWidget* parent, const QString& message) = 0;
    // Opens the file with the desktop's default application for its type; false when none
    // could be started.
    virtual bool openWithDesktop(const QString& path) = 0;
    // A yes-or-no preference of the window kept between sessions, and storing one.
    virtual bool preference(const QString& key) = 0;
    virtual void setPreference(const QString& key, bool value) = 0;
};

} // namespace wordproc::window
