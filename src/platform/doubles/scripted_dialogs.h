#pragma once

#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace platform {

// Dialogs for tests: every call is recorded, and answers come from a queue. With the queue
// empty a message box answers its first button (OK or Yes), an input box its default text,
// and file and folder dialogs are cancelled.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { MessageBox, InputBox, OpenFiles, BrowseForFolder, OpenFolder };
    struct Call {
        Kind kind;
        QString text;  // message, prompt, dialog title, or the folder opened
        int style = 0; // message boxes
        QString title; // the title shown, the default title filled in
        QString defaultText;
        OpenFileRequest request;
    };
    // A button for a message box, a text for an input box or folder browser, the chosen
    // paths for a file dialog.
    using Answer = std::variant<int, QString, QStringList>;

    void queue(Answer answer) { answers_.push_back(std::move(answer)); }

    const std::vector<Call>& calls() const { return calls_; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    void clear() { calls_.clear(); }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFiles(const OpenFileRequest& request) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    void openFolder(const QString& path) override;

protected:
    int showMessage(const QString& text, int style, const QString& title) override;

private:
    template <class T> const T* next();

    std::vector<Call> calls_;
    std::deque<Answer> answers_;
    Answer current_;
};

// Counts the yields of a loop and can act for the user on a chosen one.
class ScriptedMessageLoop : public MessageLoop {
public:
    void yield() override;
    int yields() const { return yields_; }
    // Runs once, at the given yield (1-based).
    void onYield(int number, std::function<void()> action);

private:
    int yields_ = 0;
    std::vector<std::pair<int, std::function<void()>>> actions_;
};

class FixedPointerPosition : public PointerPosition {
public:
    QPoint screenPosition() const override { return position; }
    QPoint position;
};

} // namespace platform
