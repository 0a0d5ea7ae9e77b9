#include "qt_window_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace wordproc::window {

namespace {

const QString docxFilter = QStringLiteral("Word Document (*.docx)");
const QString textFilter = QStringLiteral("Plain Text (*.txt)");

} // namespace

std::optional<SaveTarget> QtWindowPrompts::askSavePath(QWidget* parent,
                                                       const QString& documentName) {
    QString chosenFilter = docxFilter;
    const QString suggested = QFileInfo(documentName).completeBaseName() + QStringLiteral(".docx");
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), suggested,
                                     docxFilter + QStringLiteral(";;") + textFilter, &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    const bool asText =
        chosenFilter == textFilter || path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
    if (QFileInfo(path).suffix().isEmpty())
        path += asText ? QStringLiteral(".txt") : QStringLiteral(".docx");
    return SaveTarget{path, asText ? SaveFormat::Text : SaveFormat::Docx};
}

UnsavedAnswer QtWindowPrompts::askUnsavedChanges(QWidget* parent, const QString& documentName) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vandrel"),
                    QStringLiteral("Do you want to save the changes to %1?").arg(documentName),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    return box.clickedButton() == discard ? UnsavedAnswer::DontSave : UnsavedAnswer::Cancel;
}

void QtWindowPrompts::reportError(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("Vandrel"), message);
}

} // namespace wordproc::window
