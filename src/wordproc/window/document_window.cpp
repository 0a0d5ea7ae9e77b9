#include "document_window.h"

#include "automation/error.h"
#include "document_renderer.h"
#include "wordproc/objects/application.h"
#include "wordproc/objects/document.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

namespace wordproc::window {

DocumentWindow::DocumentWindow(std::shared_ptr<objects::Application> application,
                               std::shared_ptr<WindowPrompts> prompts)
    : application_(std::move(application)), prompts_(std::move(prompts)),
      view_(new QTextEdit(this)), notice_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    view_->setReadOnly(true);
    setCentralWidget(view_);
    statusBar()->addWidget(notice_);
    buildMenu();
    resize(800, 900);
    showActiveDocument();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Save &As..."), this, &DocumentWindow::saveAs);
    file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
}

void DocumentWindow::showActiveDocument() {
    shown_ = application_->activeDocument();
    bool tablesFlattened = false;
    auto page = shown_ ? DocumentRenderer::render(shown_->model(), &tablesFlattened)
                       : std::make_unique<QTextDocument>();
    notice_->setText(tablesFlattened
                         ? QStringLiteral("Some tables are nested too deeply or hold too many "
                                          "cells to be shown as tables: their text is shown as "
                                          "plain paragraphs.")
                         : QString());
    statusBar()->setVisible(tablesFlattened);
    page->setParent(view_);
    // The editor deletes only the page it made itself; the earlier ones are ours.
    QTextDocument* old = view_->document();
    const bool ours = old && old->parent() == view_;
    view_->setDocument(page.release());
    if (ours)
        delete old;
    updateTitle();
}

void DocumentWindow::updateTitle() {
    setWindowTitle(shown_ ? shown_->name() + QStringLiteral(" - Vandrel")
                          : QStringLiteral("Vandrel"));
}

const QTextDocument* DocumentWindow::page() const {
    return view_->document();
}

QString DocumentWindow::notice() const {
    return notice_->text();
}

bool DocumentWindow::saveAs() {
    if (!shown_ || shown_->isClosed())
        return false;
    const auto target = prompts_->askSavePath(this, shown_->name());
    if (!target)
        return false;
    try {
        shown_->saveAs(target->path, target->format);
    } catch (const automation::Error& error) {
        prompts_->reportError(this, error.description());
        return false;
    }
    updateTitle();
    return true;
}

void DocumentWindow::closeQuietly() {
    quiet_ = true;
    close();
}

bool DocumentWindow::settleUnsavedChanges() {
    if (!shown_ || shown_->isClosed() || shown_->model().isSaved())
        return true;
    switch (prompts_->askUnsavedChanges(this, shown_->name())) {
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
    application_->windowClosedByUser();
}

} // namespace wordproc::window
