/*
 * Shows the program's dialogs with Qt widgets and translates numeric conventions. The low three
 * bits of a message style pick the buttons and the bits 0x70 the icon. The button pressed comes
 * back as a number from answer or 3..5. Message and prompt texts pass through displayText first.
 * File and folder choices are taken as URLs and turned into paths by filename::localFileOf, and
 * openFilesResult shapes the file dialog's result.
 */
#include "qt_dialogs.h"

#include "filename/native_name.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace platform {

QString keepAddressesWhole(const QString& text) {
    // A word joiner after each character of an address: wrapping may move it to the next
    // line, never cut it at a "/".
    static const QRegularExpression address(QStringLiteral("https?://\\S+"));
    QString result;
    qsizetype from = 0;
    // Text between matches is copied unchanged. An address of n characters gains n−1 joiners, with
    // none after its last character.
    for (const QRegularExpressionMatch& match : address.globalMatch(text)) {
        result += text.mid(from, match.capturedStart() - from);
        const QString found = match.captured();
        for (qsizetype i = 0; i < found.size(); ++i) {
            result += found[i];
            if (i + 1 < found.size())
                result += QChar(0x2060);
        }
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

namespace {

// Message texts use bare CRs as line breaks; a label only breaks on LF.
QString displayText(QString text) {
    // CRLF is replaced first, so a CR-LF pair becomes one line break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return keepAddressesWhole(text);
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet buttonsOf(int style) {
    // For example, style 52 is 4 + 48: buttons Yes and No with No on Escape, and iconOf gives
    // Warning.
    switch (style & 7) {
    case 1:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case 2:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case 3:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case 4:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case 5:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    default:
        // The values 0, 6 and 7 give OK alone.
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Abort, Retry and Ignore map to 3, 4 and 5, which have no names in answer; any button not listed,
// such as Ok, gives answer::Ok.
int answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return answer::Cancel;
    case QMessageBox::Abort:
        return 3;
    case QMessageBox::Retry:
        return 4;
    case QMessageBox::Ignore:
        return 5;
    case QMessageBox::Yes:
        return answer::Yes;
    case QMessageBox::No:
        return answer::No;
    default:
        return answer::Ok;
    }
}

} // namespace

int QtDialogs::showMessage(const QString& text, int style, const QString& title) {
    const ButtonSet set = buttonsOf(style);
    // parent_ is a QPointer, so if the window has been deleted the box opens without a parent
    // rather than on a dangling one.
    QMessageBox box(iconOf(style), title, displayText(text), set.buttons, parent_);
    box.setEscapeButton(set.escape);
    return answerOf(box.exec());
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, titleOrDefault(title), displayText(prompt),
                                               QLineEdit::Normal, defaultText, &ok);
    // A cancelled dialog gives "", whatever the field held.
    return ok ? text : QString();
}

QString qtNameFilters(const QString& filter) {
    const QStringList items = filter.split(QChar(u'|'));
    QStringList filters;
    // Items are taken in pairs, and an odd last item without a pattern is dropped. For example,
    // "Text (*.txt)|*.txt;*.doc|All|*.*" becomes "Text (*.txt *.doc);;All (*)".
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QString patterns = items[i + 1];
        patterns.replace(QChar(u';'), QChar(u' '));
        // "*.*" means every file, also those without an extension.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Any "(...)" already in the display text is cut off, so the patterns are not shown twice.
        const QString label = items[i].section(QChar(u'('), 0, 0).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtDialogs::openFiles(const OpenFileRequest& request) {
    const QString filters = qtNameFilters(request.filter);
    // As URLs: a native dialog's keep the bytes of a name that is not UTF-8.
    QList<QUrl> urls;
    // A cancelled single-file dialog returns an empty URL, which adds nothing, so chosen stays
    // empty and the result is "".
    if (request.multiSelect)
        urls = QFileDialog::getOpenFileUrls(parent_, request.title, {}, filters);
    else if (QUrl one = QFileDialog::getOpenFileUrl(parent_, request.title, {}, filters);
             !one.isEmpty())
        urls << one;
    QStringList chosen;
    for (const QUrl& url : urls)
        chosen << filename::localFileOf(url);
    return openFilesResult(chosen, request.maxResultLength);
}

QString QtDialogs::browseForFolder(const QString& title, const QString& startFolder) {
    // Allowing only the "file" scheme keeps the choice to local folders; a cancelled dialog's
    // empty URL is no local file, so localFileOf gives "".
    return filename::localFileOf(
        QFileDialog::getExistingDirectoryUrl(parent_, title, QUrl::fromLocalFile(startFolder),
                                             QFileDialog::ShowDirsOnly, {QStringLiteral("file")}));
}

void QtDialogs::openFolder(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
