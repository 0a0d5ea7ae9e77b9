/*
 * Puts the window's questions to the user through Qt dialogs, and keeps its on/off preferences in
 * an INI file. askSavePath builds a non-native save dialog from the fileTypes list and adds a
 * tracked-changes check box. keepTrackingWithTheFormat enables and ticks that box as the name and
 * the filter change. The final path and format are reconciled through agreeingWithItsName.
 * openWithDesktop tries the desktop's association first and then an office program on the path.
 * setPreference writes through at once and throws when the store reports an error.
 */
#include "qt_window_prompts.h"

#include "automation/error.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace wordproc::window {

namespace {

// Pairs a format with its dialog filter text; the same text is used to read back which format was
// picked.
struct FileType {
    SaveFormat format;
    QString filter;
};

// .odt, .doc and .rtf are written through LibreOffice.
const std::vector<FileType>& fileTypes() {
    // Built once; its order is the order of the dialog's list.
    static const std::vector<FileType> types{
        {SaveFormat::Docx, QStringLiteral("Word Document (*.docx)")},
        {SaveFormat::Text, QStringLiteral("Plain Text (*.txt)")},
        {SaveFormat::Odt, QStringLiteral("OpenDocument Text (*.odt)")},
        {SaveFormat::Doc, QStringLiteral("Word 97-2003 Document (*.doc)")},
        {SaveFormat::Rtf, QStringLiteral("Rich Text Format (*.rtf)")}};
    return types;
}

const FileType& typeOf(SaveFormat format) {
    for (const FileType& type : fileTypes())
        if (type.format == format)
            return type;
    // An unlisted format falls back to the first entry, .docx.
    return fileTypes().front();
}

SaveFormat chosenType(const QFileDialog& dialog) {
    // Matches the selected filter's text exactly; anything else counts as .docx.
    for (const FileType& type : fileTypes())
        if (type.filter == dialog.selectedNameFilter())
            return type.format;
    return SaveFormat::Docx;
}

// The tracking box follows the format the typed name and the chosen type would write: off and
// greyed for .txt, and ticked again when the user had ticked it and the format allows it.
void keepTrackingWithTheFormat(QFileDialog& dialog, QCheckBox& track) {
    // The name field of Qt's own dialog, found by object name; without it the box is left as set.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return;
    // Shared by the click slot and update. It records only the user's clicks, not update's
    // setChecked calls, so ticking, typing "a.txt" and then "a.docx" ticks the box again.
    auto wanted = std::make_shared<bool>(track.isChecked());
    QObject::connect(&track, &QCheckBox::clicked, &track,
                     [wanted](bool ticked) { *wanted = ticked; });
    // Connected with the box as context, so the slots go with it; the dialog outlives every call.
    const auto update = [&dialog, &track, name, wanted] {
        const SaveFormat format = agreeingWithItsName({name->text(), chosenType(dialog)}).format;
        const bool possible = format != SaveFormat::Text;
        track.setEnabled(possible);
        track.setChecked(possible && *wanted);
    };
    QObject::connect(name, &QLineEdit::textChanged, &track, update);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &track, update);
    // Sets the box for the proposed name before the dialog shows.
    update();
}

} // namespace

std::optional<SaveTarget> QtWindowPrompts::askSavePath(QWidget* parent, const QString& proposedPath,
                                                       bool offerTracking) {
    // Qt's own dialog, so the check box can sit in it.
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const FileType& type : fileTypes())
        filters << type.filter;
    dialog.setNameFilters(filters);
    const QFileInfo proposed(proposedPath);
    // Preselects the type that the proposed path's extension implies.
    dialog.selectNameFilter(typeOf(saveFormatOf(proposedPath)).filter);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    auto* track = new QCheckBox(QStringLiteral("Save removals as tracked changes (not in .txt)"));
    track->setVisible(offerTracking);
    // The new row spans every column of the grid; with another layout the box is not placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(track, grid->rowCount(), 0, 1, grid->columnCount());
    keepTrackingWithTheFormat(dialog, *track);
    // A cancel, or an accept with no file, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const SaveTarget target =
        agreeingWithItsName({dialog.selectedFiles().constFirst(), chosenType(dialog)});
    // Tracking is asked for only when it was offered, the box is ticked and the format is not
    // plain text.
    return SaveTarget{target.path, target.format,
                      offerTracking && target.format != SaveFormat::Text && track->isChecked()};
}

UnsavedAnswer QtWindowPrompts::askUnsavedChanges(QWidget* parent, const QString& documentName) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vandrel"),
                    QStringLiteral("Do you want to save the changes to %1?").arg(documentName),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Enter chooses Save.
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    // Any other way out, closing the box included, gives Cancel.
    return box.clickedButton() == discard ? UnsavedAnswer::DontSave : UnsavedAnswer::Cancel;
}

void QtWindowPrompts::reportError(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("Vandrel"), message);
}

bool QtWindowPrompts::openWithDesktop(const QString& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    // A desktop without file associations (no xdg-open) may still have LibreOffice Writer.
    for (const QString& office : {QStringLiteral("libreoffice"), QStringLiteral("soffice")})
        if (const QString program = QStandardPaths::findExecutable(office); !program.isEmpty())
            return QProcess::startDetached(program, {QStringLiteral("--writer"), path});
    return false;
}

namespace {

// The program's settings file; the window keeps its own section there.
QSettings preferenceStore() {
    // An INI file in the user's scope, the same one on every platform.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marlowind"),
                     QStringLiteral("Marlowind"));
}

QString preferenceKey(const QString& key) {
    // Keys are kept under one section, apart from the program's other settings.
    return QStringLiteral("Result Window/") + key;
}

} // namespace

bool QtWindowPrompts::preference(const QString& key) {
    // A key never set reads as false.
    return preferenceStore().value(preferenceKey(key), false).toBool();
}

void QtWindowPrompts::setPreference(const QString& key, bool value) {
    QSettings store = preferenceStore();
    store.setValue(preferenceKey(key), value);
    // sync writes at once, so status reflects this write.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw automation::Error(
            75, QStringLiteral("Cannot keep the setting \"%1\" in %2.").arg(key, store.fileName()));
}

} // namespace wordproc::window
