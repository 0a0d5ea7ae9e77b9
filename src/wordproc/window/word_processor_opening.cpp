// File ▸ Open in Word Processor: the document as it now stands, written as a .docx of its own
// and opened by the desktop's word processor. The window's document stays as it was (its
// name, unsaved), and the user's source file is never the file written or opened.

#include "automation/error.h"
#include "document_window.h"
#include "filename/native_name.h"
#include "wordproc/objects/document.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

namespace wordproc::window {

namespace {

// Preference keys shared by the menu's check boxes and by openingPath and writeForOpening below.
const QString trackedKey = QStringLiteral("Open With Removals Tracked");
const QString askNameKey = QStringLiteral("Ask for a Name When Opening");

// Compares file identity through std::filesystem::equivalent, so two spellings of one file match;
// an empty name or any error, such as a missing file, gives false.
bool sameFile(const QString& one, const QString& other) {
    if (one.isEmpty() || other.isEmpty())
        return false;
    std::error_code ignored; // a file that is not there is not the source
    return std::filesystem::equivalent(filename::encodeName(one).toStdString(),
                                       filename::encodeName(other).toStdString(), ignored);
}

// Example: "Notes.DOCX" stays as it is, while "Notes.txt" becomes "Notes.txt.docx".
QString asDocx(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("docx"), Qt::CaseInsensitive) == 0
               ? path
               : path + QStringLiteral(".docx");
}

} // namespace

void DocumentWindow::buildOpeningActions(QMenu* file) {
    file->addAction(QStringLiteral("Open in &Word Processor"),
                    QKeySequence(QStringLiteral("Ctrl+Shift+O")), this,
                    &DocumentWindow::openInWordProcessor);
    // Each setting starts from its stored preference; a toggle stores the new value, and a failure
    // to store is reported inside the slot rather than thrown out of it.
    for (const auto& [key, text] : {std::pair(trackedKey, "Open With Removals &Tracked"),
                                    std::pair(askNameKey, "Ask for a &Name When Opening")}) {
        QAction* setting = file->addAction(QString::fromUtf8(text));
        setting->setCheckable(true);
        setting->setChecked(prompts_->preference(key));
        connect(setting, &QAction::toggled, this, [this, key](bool on) {
            try {
                prompts_->setPreference(key, on);
            } catch (const automation::Error& error) {
                prompts_->reportError(this, error.description());
            }
        });
    }
}

void DocumentWindow::openInWordProcessor() {
    // Nothing happens when no document is shown or it is closed.
    if (!shown_ || shown_->isClosed())
        return;
    try {
        // Chooses a path, writes the file, then hands it to the desktop; any automation::Error
        // from these steps ends in a single report. A failed launch still leaves the written file,
        // which the message names.
        const std::optional<QString> path = openingPath();
        if (!path)
            return;
        writeForOpening(*path);
        if (!prompts_->openWithDesktop(*path))
            prompts_->reportError(
                this, QStringLiteral("Cannot open \"%1\": no application on this desktop opens "
                                     ".docx documents. The document was saved there: open it "
                                     "from your word processor.")
                          .arg(*path));
    } catch (const automation::Error& error) {
        prompts_->reportError(this, error.description());
    }
}

std::optional<QString> DocumentWindow::openingPath() {
    const QString name = QFileInfo(proposedSavePath()).completeBaseName() + QStringLiteral(".docx");
    // Without asking, a new folder in the temporary directory holds the file, named from the
    // proposed save path: "Report.v2.txt" gives "Report.v2.docx".
    if (!prompts_->preference(askNameKey)) {
        QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("vandrel-open-XXXXXX")));
        if (!folder.isValid())
            throw automation::Error(75, QStringLiteral("Cannot make a folder for \"%1\" in %2: %3")
                                            .arg(name, QDir::tempPath(), folder.errorString()));
        folder.setAutoRemove(false); // the word processor has the file open after we are gone
        return folder.filePath(name);
    }
    // When asking, the proposal is the proposed save path's folder with the .docx name, moved to
    // the documents folder if that folder is not writable.
    QString proposal =
        folders_.writablePlaceFor(QFileInfo(proposedSavePath()).dir().filePath(name));
    // Asks until the user cancels or picks a file other than the source; a rejected path is
    // offered again as the next proposal. Tracking is never offered in this dialog.
    for (;;) {
        const auto answer = prompts_->askSavePath(this, proposal, false);
        if (!answer)
            return std::nullopt;
        const QString path = asDocx(answer->path);
        if (!sameFile(path, shown_->model().sourceFile()))
            return path;
        prompts_->reportError(this, QStringLiteral("Cannot use \"%1\": it is the source "
                                                   "document, which is never changed. Choose "
                                                   "another name.")
                                        .arg(path));
        proposal = path;
    }
}

void DocumentWindow::writeForOpening(const QString& path) {
    wordproc::Document& model = shown_->model();
    // With the tracked preference set and removals present, a tracked copy is written and the
    // model is not saved at all.
    if (prompts_->preference(trackedKey) && model.hasRemovals()) {
        model.withRemovalsTracked(QStringLiteral("Vandrel"))->save(path, SaveFormat::Docx);
        return;
    }
    // A copy for another program: the window's document is not saved by it.
    const bool wasSaved = model.isSaved();
    // Whatever save does to the saved flag is undone, so the window still counts its changes as
    // unsaved.
    model.save(path, SaveFormat::Docx);
    model.setSaved(wasSaved);
}

} // namespace wordproc::window
