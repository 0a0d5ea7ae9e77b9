#include "qt_window_prompts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace wordproc::window {

namespace {

const QString docxFilter = QStringLiteral("Word Document (*.docx)");
const QString textFilter = QStringLiteral("Plain Text (*.txt)");

} // namespace

std::optional<SaveTarget> QtWindowPrompts::askSavePath(QWidget* parent, const QString& proposedPath,
                                                       bool offerTracking) {
    // Qt's own dialog, so the check box can sit in it.
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({docxFilter, textFilter});
    const QFileInfo proposed(proposedPath);
    dialog.selectNameFilter(proposed.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive)
                                ? docxFilter
                                : textFilter);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    auto* track = new QCheckBox(QStringLiteral("Save removals as tracked changes (.docx only)"));
    track->setVisible(offerTracking);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(track, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    const bool asText = dialog.selectedNameFilter() == textFilter ||
                        path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
    if (QFileInfo(path).suffix().isEmpty())
        path += asText ? QStringLiteral(".txt") : QStringLiteral(".docx");
    return SaveTarget{path, asText ? SaveFormat::Text : SaveFormat::Docx,
                      offerTracking && track->isChecked()};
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
