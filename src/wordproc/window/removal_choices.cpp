// The result window as the place to decide what goes: a removal put back or made again, all
// put back, each step undone and redone. The document shown is always what the removals left
// with the chosen ones put back, so that saving writes what was decided.

#include "automation/error.h"
#include "document_window.h"
#include "page_view.h"
#include "wordproc/objects/document.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace wordproc::window {

// The actions are stored, so updateChoiceActions and the context menu reuse them.
void DocumentWindow::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    undo_ = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this,
                            &DocumentWindow::undoChoice);
    redo_ = edit->addAction(QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Y")), this,
                            &DocumentWindow::redoChoice);
    edit->addSeparator();
    restoreThis_ = edit->addAction(QStringLiteral("Restore &This Removal"),
                                   QKeySequence(QStringLiteral("Ctrl+R")), this,
                                   &DocumentWindow::restoreThisRemoval);
    removeAgain_ = edit->addAction(QStringLiteral("Remove &Again"),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+R")), this,
                                   &DocumentWindow::removeAgain);
    restoreAll_ = edit->addAction(QStringLiteral("Restore A&ll Removals"), this,
                                  &DocumentWindow::restoreAllRemovals);
    // A click selects the removal under it; a right click also opens the choice menu.
    connect(view_, &PageView::pressed, this, &DocumentWindow::selectRemovalAt);
    connect(view_, &PageView::contextMenuAsked, this, &DocumentWindow::showChoiceMenu);
}

void DocumentWindow::updateChoiceActions() {
    // Before buildEditMenu has run there are no actions to update.
    if (!restoreThis_)
        return;
    const bool open = shown_ && !shown_->isClosed();
    // Only a current removal with a positive number can be put back or removed again.
    const bool ours = currentRemoval_ && currentRemoval_->number > 0;
    restoreThis_->setEnabled(open && ours && !currentRemoval_->restored);
    removeAgain_->setEnabled(open && ours && currentRemoval_->restored);
    // Enabled while the result has removals, even when all of them are already restored;
    // restoreAllRemovals then does nothing.
    restoreAll_->setEnabled(open && shown_->removalsResult().hasRemovals());
    undo_->setEnabled(open && !undoChoices_.empty());
    redo_->setEnabled(open && !redoChoices_.empty());
}

void DocumentWindow::restoreThisRemoval() {
    // Checked again, so a call from elsewhere obeys the same conditions as the menu.
    if (restoreThis_->isEnabled())
        setCurrentRestored(true);
}

void DocumentWindow::removeAgain() {
    if (removeAgain_->isEnabled())
        setCurrentRestored(false);
}

void DocumentWindow::setCurrentRestored(bool restore) {
    // The current set, changed by one number, goes through choose so that the step can be undone.
    std::set<int> restored = shown_->restoredRemovals();
    if (restore)
        restored.insert(currentRemoval_->number);
    else
        restored.erase(currentRemoval_->number);
    choose(restored, currentRemoval_->number);
}

void DocumentWindow::restoreAllRemovals() {
    if (!restoreAll_->isEnabled())
        return;
    std::set<int> every;
    try {
        // Reading the list can throw; the error is shown and nothing changes.
        for (const RemovalItem& removal : shown_->removalsResult().removalList())
            every.insert(removal.number);
    } catch (const automation::Error& error) {
        prompts_->reportError(this, error.description());
        return;
    }
    // When everything is already restored, no empty undo step is made.
    if (every != shown_->restoredRemovals())
        choose(every, currentRemoval_ ? currentRemoval_->number : 0);
}

void DocumentWindow::undoChoice() {
    stepChoice(undoChoices_, redoChoices_);
}

void DocumentWindow::redoChoice() {
    stepChoice(redoChoices_, undoChoices_);
}

// The set now shown is moved onto `to` only when the stored one applied; on failure both stacks
// stay. Undoing the restore of 3 from {} applies {} and puts {3} on the redo stack.
void DocumentWindow::stepChoice(std::vector<std::set<int>>& from, std::vector<std::set<int>>& to) {
    if (from.empty())
        return;
    const std::set<int> now = shown_->restoredRemovals();
    if (applyChoice(from.back(), currentRemoval_ ? currentRemoval_->number : 0)) {
        from.pop_back();
        to.push_back(now);
    }
    updateChoiceActions();
}

void DocumentWindow::choose(const std::set<int>& restored, int focus) {
    const std::set<int> before = shown_->restoredRemovals();
    // A new choice starts a fresh branch, so the redo steps are dropped.
    if (applyChoice(restored, focus)) {
        undoChoices_.push_back(before);
        redoChoices_.clear();
    }
    updateChoiceActions();
}

bool DocumentWindow::applyChoice(const std::set<int>& restored, int focus) {
    // The current removal's slice is a hint for finding the focused removal again after the page
    // is rebuilt.
    const int near = currentRemoval_ ? currentRemoval_->slice : 0;
    try {
        shown_->chooseRemovals(restored);
    } catch (const automation::Error& error) {
        prompts_->reportError(this, error.description());
        return false;
    }
    // Rebuilds the view from the document with the chosen removals put back.
    showActiveDocument();
    SlicedPage* page = view_->slicedPage();
    // The focus is followed only when removed text is shown; otherwise the view is left where
    // showActiveDocument put it.
    if (const auto removal = page && focus > 0 && showRemoved_->isChecked()
                                 ? page->removalNumbered(focus, near)
                                 : std::nullopt)
        goToRemoval(*removal);
    return true;
}

void DocumentWindow::selectRemovalAt(int slice, int position) {
    SlicedPage* page = view_->slicedPage();
    // With removals hidden, clicks select nothing.
    if (!page || !showRemoved_->isChecked())
        return;
    if (const auto removal = page->removalAt(slice, position))
        goToRemoval(*removal);
}

void DocumentWindow::showChoiceMenu(int slice, int position, const QPoint& global) {
    // The place under the pointer is selected first, as a left click would, before the Edit menu's
    // actions are shown with their enabled states.
    selectRemovalAt(slice, position);
    QMenu menu(this);
    menu.addAction(restoreThis_);
    menu.addAction(removeAgain_);
    menu.addSeparator();
    menu.addAction(restoreAll_);
    // exec blocks until an action is chosen or the menu is closed.
    menu.exec(global);
}

} // namespace wordproc::window
