/*
 * A main window that shows the application's active document on a PageView. showActiveDocument
 * builds the sliced page, which is either the current model or, with removed text shown, the
 * removals result with the chosen removals put back. It then refreshes the notice, title, status
 * and choice actions. The View menu toggles removed text and steps between removals through the
 * page's removalBeyond and the view's highlight. Save As asks again until a save succeeds or is
 * cancelled. closeEvent settles unsaved changes unless the close is quiet, and only a user's close
 * notifies the application.
 */
#include "document_window.h"

#include "automation/error.h"
#include "page_view.h"
#include "wordproc/convert/office_formats.h"
#include "wordproc/objects/application.h"
#include "wordproc/objects/document.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace wordproc::window {

DocumentWindow::DocumentWindow(std::shared_ptr<objects::Application> application,
                               std::shared_ptr<WindowPrompts> prompts, SaveFolders folders)
    : application_(std::move(application)), prompts_(std::move(prompts)),
      folders_(std::move(folders)), view_(new PageView(this)), status_(new QLabel(this)),
      notice_(new QLabel(this)) {
    // Qt deletes the window once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(view_);
    status_->setObjectName(QStringLiteral("removalSummary"));
    statusBar()->addWidget(status_);
    statusBar()->addWidget(notice_);
    notice_->hide();
    buildMenu();
    // Whether tables were flattened is read from the sliced page, so the notice is refreshed
    // whenever the view lays out slices, not only when a document is shown.
    connect(view_, &PageView::slicesLaidOut, this, &DocumentWindow::updateNotice);
    resize(900, 900);
    view_->setFocus(); // the page takes the keys: arrows, Page Up/Down, Ctrl+Home/End
    showActiveDocument();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                    this, &DocumentWindow::saveAs);
    file->addSeparator();
    buildOpeningActions(file);
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), QKeySequence(QStringLiteral("Ctrl+W")), this,
                    &QWidget::close);

    buildEditMenu();

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    showRemoved_ = view->addAction(QStringLiteral("Show &Removed Text"));
    showRemoved_->setCheckable(true);
    connect(showRemoved_, &QAction::toggled, this, &DocumentWindow::setRemovedTextShown);
    view->addAction(QStringLiteral("&Next Removal"), QKeySequence(Qt::Key_F8), this,
                    &DocumentWindow::nextRemoval);
    view->addAction(QStringLiteral("&Previous Removal"), QKeySequence(Qt::SHIFT | Qt::Key_F8), this,
                    &DocumentWindow::previousRemoval);
    view->addSeparator();
    view->addAction(QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, view_, &PageView::zoomIn);
    view->addAction(QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, view_, &PageView::zoomOut);
    view->addAction(QStringLiteral("&Actual Size"), QKeySequence(QStringLiteral("Ctrl+0")), view_,
                    &PageView::resetZoom);
}

void DocumentWindow::showActiveDocument() {
    shown_ = application_->activeDocument();
    // Removal stretches belong to the page they came from, so the current one is dropped before a
    // new page is built.
    currentRemoval_.reset();
    std::unique_ptr<SlicedPage> page;
    if (shown_) {
        try {
            // With the removals shown, what they left is shown with the chosen ones put back.
            page =
                showRemoved_->isChecked()
                    ? std::make_unique<SlicedPage>(shown_->removalsResult(),
                                                   RenderOptions{true, shown_->restoredRemovals()})
                    : std::make_unique<SlicedPage>(shown_->model(), RenderOptions{});
        } catch (const automation::Error& error) {
            // The removals cannot be put back: show the result alone and say why.
            prompts_->reportError(this, error.description());
            // Without the blocker, unchecking would emit toggled and re-enter showActiveDocument
            // from inside itself.
            const QSignalBlocker quiet(showRemoved_);
            showRemoved_->setChecked(false);
            page = std::make_unique<SlicedPage>(shown_->model(), RenderOptions{});
        }
    }
    view_->setPage(std::move(page));
    updateNotice();
    updateTitle();
    updateStatus();
    updateChoiceActions();
}

void DocumentWindow::updateNotice() {
    const SlicedPage* page = view_->slicedPage();
    const bool tablesFlattened = page && page->tablesFlattened();
    notice_->setText(tablesFlattened
                         ? QStringLiteral("Some tables are nested too deeply or hold too many "
                                          "cells to be shown as tables: their text is shown as "
                                          "plain paragraphs.")
                         : QString());
    notice_->setVisible(tablesFlattened);
}

DocumentCaption DocumentWindow::caption() const {
    // With no document, or a closed one, the caption is empty: the title falls back to the bare
    // application name and the status goes blank.
    return shown_ && !shown_->isClosed() ? captionOf(*application_, *shown_) : DocumentCaption{};
}

void DocumentWindow::updateTitle() {
    const QString name = caption().name;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Vandrel")
                                  : name + QStringLiteral(" - Vandrel"));
}

void DocumentWindow::updateStatus() {
    const DocumentCaption shown = caption();
    status_->setText(shown.status);
    status_->setToolTip(shown.reason);
}

QString DocumentWindow::removalSummary() const {
    return status_->text();
}

const QTextDocument* DocumentWindow::page() const {
    return view_->page();
}

void DocumentWindow::setRemovedTextShown(bool shown) {
    // When the action's state differs, setChecked emits toggled and the second call renders. When
    // it matches, the call renders directly, so each change renders once.
    if (showRemoved_->isChecked() != shown) {
        showRemoved_->setChecked(shown); // comes back here through toggled
        return;
    }
    showActiveDocument();
}

void DocumentWindow::nextRemoval() {
    visitRemoval(false);
}

void DocumentWindow::previousRemoval() {
    visitRemoval(true);
}

void DocumentWindow::visitRemoval(bool backwards) {
    // Stepping to a removal first turns on removed text, since stretches exist only on a page
    // rendered with removals.
    if (!showRemoved_->isChecked())
        setRemovedTextShown(true);
    SlicedPage* page = view_->slicedPage();
    if (!page)
        return;
    // Past the last (before the first) removal it stays where it is.
    if (const auto found = page->removalBeyond(currentRemoval_, backwards))
        goToRemoval(*found);
}

void DocumentWindow::goToRemoval(const PageStretch& removal) {
    currentRemoval_ = removal;
    view_->highlight(removal);
    updateChoiceActions();
}

std::vector<PageStretch> DocumentWindow::removalsOnPage() const {
    std::vector<PageStretch> removals;
    if (SlicedPage* page = view_->slicedPage())
        for (int i = 0; i < page->sliceCount(); ++i) {
            const auto& own = page->removalsIn(i);
            removals.insert(removals.end(), own.begin(), own.end());
        }
    return removals;
}

int DocumentWindow::currentRemovalOrder() const {
    SlicedPage* page = view_->slicedPage();
    // -1 when there is no page or no current removal.
    return page && currentRemoval_ ? page->orderOf(*currentRemoval_) : -1;
}

QString DocumentWindow::proposedSavePath() const {
    // A document already saved in a folder is proposed under its own full name. One with no source
    // file gets its name plus ".docx" in the current directory. Otherwise the proposal is "<source
    // base> (cleaned).<suffix>" beside the source.
    if (!shown_->folder().isEmpty())
        return folders_.writablePlaceFor(shown_->fullName());
    const QFileInfo source(shown_->model().sourceFile());
    if (source.fileName().isEmpty())
        return folders_.writablePlaceFor(
            QDir::current().filePath(shown_->name() + QStringLiteral(".docx")));
    // A format LibreOffice reads but does not write for us (.dot, .wpd ...) is saved as .docx.
    const QString suffix = source.suffix().toLower();
    // The suffix is kept unless it is read through the office converter and has no office format
    // to write it with; in that case it becomes "docx".
    const bool writable = !convert::readsThroughOffice(suffix) || convert::officeFormatFor(suffix);
    return folders_.writablePlaceFor(
        source.dir().filePath(source.completeBaseName() + QStringLiteral(" (cleaned).") +
                              (writable ? source.suffix() : QStringLiteral("docx"))));
}

QString DocumentWindow::notice() const {
    return notice_->text();
}

bool DocumentWindow::saveAs() {
    if (!shown_ || shown_->isClosed())
        return false;
    const bool removals = shown_->model().hasRemovals();
    QString proposal = proposedSavePath();
    // The dialog is asked again after a failed save, proposing a writable place for the path that
    // failed, until a save succeeds or the dialog is cancelled.
    for (;;) {
        const auto answer = prompts_->askSavePath(this, proposal, removals);
        if (!answer)
            return false;
        // Whatever the dialog said, the file's content never contradicts its name.
        const SaveTarget target = agreeingWithItsName(*answer);
        if (save(target, removals)) {
            updateTitle();
            return true;
        }
        proposal = folders_.writablePlaceFor(target.path);
    }
}

bool DocumentWindow::save(const SaveTarget& target, bool removals) {
    // A .txt file cannot hold tracked changes, so this target is refused before anything is
    // written.
    if (target.trackRemovals && target.format == SaveFormat::Text) {
        prompts_->reportError(this, QStringLiteral("Cannot save \"%1\": removals cannot be saved "
                                                   "as tracked changes in a .txt document.")
                                        .arg(target.path));
        return false;
    }
    try {
        // Removals are saved as tracked changes only when the target asks for it and the model has
        // removals.
        shown_->saveAs(target.path, target.format, target.trackRemovals && removals);
    } catch (const automation::Error& error) {
        prompts_->reportError(this, error.description());
        return false;
    }
    return true;
}

void DocumentWindow::closeQuietly() {
    // A quiet close skips the unsaved-changes question and does not call windowClosedByUser.
    quiet_ = true;
    close();
}

bool DocumentWindow::settleUnsavedChanges() {
    if (!shown_ || shown_->isClosed() || shown_->model().isSaved())
        return true;
    // Any answer other than Save or DontSave keeps the window open. A Save whose dialog is
    // cancelled also keeps it open.
    switch (prompts_->askUnsavedChanges(this, caption().name)) {
    case UnsavedAnswer::Save:
        return saveAs();
    case UnsavedAnswer::DontSave:
        return true;
    default:
        return false;
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (quiet_) {
        event->accept();
        return;
    }
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // Only a close the user went through is reported to the application.
    application_->windowClosedByUser();
}

} // namespace wordproc::window
