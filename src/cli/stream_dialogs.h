#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QTextStream>

namespace cli {

// Dialogs that never show a window: every message box becomes one line
// "<subject>: <message>" on the stream and answers OK; the other dialogs are cancelled.
class StreamDialogs : public platform::Dialogs {
public:
    explicit StreamDialogs(QTextStream& stream) : stream_(stream) {}

    // The file the following messages concern.
    void setSubject(const QString& subject) { subject_ = subject; }
    // Writes one line about the current subject.
    void tell(const QString& message);

    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFiles(const platform::OpenFileRequest&) override { return {}; }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    void openFolder(const QString&) override {}

protected:
    int showMessage(const QString& text, int style, const QString& title) override;

private:
    QTextStream& stream_;
    QString subject_;
};

// The message on one line: its line breaks (CR LF, CR or LF) become " | ", empty lines and
// the blanks before a break are dropped.
QString OneLine(const QString& message);
// The text with every control character (C0 but the tab, DEL, C1) and bidirectional
// control shown as an escape ("\x1B", "\u202E"): names and texts taken from documents
// must not drive the terminal or reorder what it shows. A byte of a file name that is not
// UTF-8 (filename::decodeName) shows as "\xE9", any other unpaired surrogate as "\uD800".
QString Printable(const QString& text);

} // namespace cli
