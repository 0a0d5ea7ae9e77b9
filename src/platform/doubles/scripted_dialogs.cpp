/*
 * Provides test doubles. ScriptedDialogs records each call in calls_ and pops its answer from the
 * front of answers_, whatever kind of call it is. ScriptedMessageLoop counts yields and runs each
 * registered action when the count reaches its number.
 */
#include "scripted_dialogs.h"

namespace platform {

template <class T> const T* ScriptedDialogs::next() {
    if (answers_.empty())
        return nullptr;
    // Each call uses up one queued answer even when its type does not fit. get_if then gives null
    // and the call falls back to its default, so answers must be queued in call order. current_
    // keeps the answer alive, so the returned pointer stays valid until the next call.
    current_ = std::move(answers_.front());
    answers_.pop_front();
    return std::get_if<T>(&current_);
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Call& call : calls_)
        if (call.kind == Kind::MessageBox)
            texts << call.text;
    return texts;
}

int ScriptedDialogs::showMessage(const QString& text, int style, const QString& title) {
    calls_.push_back({Kind::MessageBox, text, style, title, {}, {}});
    if (const int* button = next<int>())
        return *button;
    // Style 4 (Yes/No) and style 3 (Yes/No/Cancel) default to Yes; every other button set defaults
    // to OK.
    return (style & 7) == style::YesNo || (style & 7) == 3 ? answer::Yes : answer::Ok;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) {
    calls_.push_back({Kind::InputBox, prompt, 0, titleOrDefault(title), defaultText, {}});
    if (const QString* text = next<QString>())
        return *text;
    return defaultText;
}

QString ScriptedDialogs::openFiles(const OpenFileRequest& request) {
    // The request's title is recorded as given; the default title is not filled in here.
    calls_.push_back({Kind::OpenFiles, request.title, 0, request.title, {}, request});
    const QStringList* chosen = next<QStringList>();
    // With no answer, or a non-list answer, the chosen list is empty, which gives the cancelled
    // result ""; the length limit still applies to any list given.
    return openFilesResult(chosen ? *chosen : QStringList(), request.maxResultLength);
}

QString ScriptedDialogs::browseForFolder(const QString& title, const QString& startFolder) {
    calls_.push_back({Kind::BrowseForFolder, title, 0, title, startFolder, {}});
    const QString* folder = next<QString>();
    return folder ? *folder : QString();
}

void ScriptedDialogs::openFolder(const QString& path) {
    calls_.push_back({Kind::OpenFolder, path, 0, {}, {}, {}});
}

void ScriptedMessageLoop::yield() {
    ++yields_;
    for (auto& [number, action] : actions_)
        if (number == yields_ && action)
            std::exchange(action, nullptr)();
}

void ScriptedMessageLoop::onYield(int number, std::function<void()> action) {
    actions_.emplace_back(number, std::move(action));
}

} // namespace platform
