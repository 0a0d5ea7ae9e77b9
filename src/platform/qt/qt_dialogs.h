#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// The dialogs as Qt shows them, modal to the given window.
class QtDialogs : public Dialogs {
public:
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFiles(const OpenFileRequest& request) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    void openFolder(const QString& path) override;

protected:
    int showMessage(const QString& text, int style, const QString& title) override;

private:
    QPointer<QWidget> parent_;
};

// The text with a word joiner after each character of every web address in it, so that a
// label wrapping it never cuts an address in two.
QString keepAddressesWhole(const QString& text);

// "Display|pattern|Display|pattern" as a Qt name filter list.
QString qtNameFilters(const QString& filter);

} // namespace platform
