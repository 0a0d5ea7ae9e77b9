#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Message-box styles: a button set plus an icon value.
namespace style {
inline constexpr int OkOnly = 0;
inline constexpr int YesNo = 4;
inline constexpr int Exclamation = 48;
} // namespace style

// The button that closed a message box.
namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace answer

struct OpenFileRequest {
    QString title;
    QString filter; // "Display text|pattern|Display text|pattern"
    bool multiSelect = true;
    int maxResultLength = 30000; // the result buffer; a longer result raises 20476
};

// The modal dialogs of the program. Every message box shown without a title carries the
// default title.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    void setDefaultTitle(const QString& title) { defaultTitle_ = title; }
    const QString& defaultTitle() const { return defaultTitle_; }

    // Returns the button pressed (answer::Ok, answer::Yes, answer::No ...).
    int messageBox(const QString& text, int style = style::OkOnly, const QString& title = {}) {
        return showMessage(text, style, titleOrDefault(title));
    }
    // The text typed; "" when the user cancels.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // "" when cancelled; the full path for one file; for several, the folder, then each name,
    // separated by NUL. Raises 20476 when the result does not fit the request's buffer.
    virtual QString openFiles(const OpenFileRequest& request) = 0;
    // The chosen folder; "" when cancelled.
    virtual QString browseForFolder(const QString& title, const QString& startFolder) = 0;
    // Shows the folder in the desktop's file manager.
    virtual void openFolder(const QString& path) = 0;

protected:
    // A message box with its title decided.
    virtual int showMessage(const QString& text, int style, const QString& title) = 0;
    QString titleOrDefault(const QString& title) const {
        return title.isEmpty() ? defaultTitle_ : title;
    }

private:
    QString defaultTitle_;
};

inline constexpr int BufferTooSmall = 20476;

// Builds the open-file dialog's result from the chosen files, as the original control
// returns it. Raises 20476 when it is longer than maxLength.
QString openFilesResult(const QStringList& chosenPaths, int maxLength);

} // namespace platform
