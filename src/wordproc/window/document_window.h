#pragma once

#include "document_caption.h"
#include "document_renderer.h"
#include "save_folders.h"
#include "window_prompts.h"

#include <QMainWindow>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTextDocument;

namespace wordproc::objects {
class Application;
class Document;
} // namespace wordproc::objects

namespace wordproc::window {

class PageView;

// The window of a visible application: its active document read-only on its page, what was
// removed from it, Save As and Close. Closing it with unsaved changes asks first; it deletes
// itself once closed.
class DocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    DocumentWindow(std::shared_ptr<objects::Application> application,
                   std::shared_ptr<WindowPrompts> prompts, SaveFolders folders = {});
    ~DocumentWindow() override;

    // Shows the application's active document; an empty page when none is open.
    void showActiveDocument();
    // Closes without asking and without telling the application (it is closing us).
    void closeQuietly();

    // For tests: the rendered page (its first slice: all of a short document), the page view,
    // the status bar's account of the removals, every removal on the page while they are
    // shown (found in every slice not yet read), and the order of the one visited (-1: none).
    const QTextDocument* page() const;
    PageView* pageView() const { return view_; }
    QString removalSummary() const;
    std::vector<PageStretch> removalsOnPage() const;
    int currentRemovalOrder() const;
    // The removal visited or clicked, restored or not; nullopt when none.
    std::optional<PageStretch> currentRemoval() const { return currentRemoval_; }
    // The note under the page about what it shows differently; empty when there is none.
    QString notice() const;

public slots:
    // Asks again after a failed save, until a save succeeds or the user cancels; returns
    // whether the document was saved.
    bool saveAs();
    void setRemovedTextShown(bool shown);
    void nextRemoval();
    void previousRemoval();
    // The choice of what goes (removal_choices.cpp): the removal visited or clicked put back,
    // or made again once put back; every removal put back; the last choice undone or redone.
    // Writes the document as it stands to a .docx of its own and opens it with the desktop's
    // word processor (word_processor_opening.cpp).
    void openInWordProcessor();
    void restoreThisRemoval();
    void removeAgain();
    void restoreAllRemovals();
    void undoChoice();
    void redoChoice();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    DocumentCaption caption() const;
    void updateTitle();
    void updateStatus();
    void goToRemoval(const PageStretch& removal);
    void visitRemoval(bool backwards);
    void buildEditMenu();
    void buildOpeningActions(QMenu* file);
    // Where Open in Word Processor writes: a new temporary folder, or a name the user gives;
    // nullopt when the user cancels.
    std::optional<QString> openingPath();
    void writeForOpening(const QString& path);
    // Puts the current removal back, or makes it again.
    void setCurrentRestored(bool restore);
    // Goes back (or forth) to the last choice of `from`, keeping the current one in `to`.
    void stepChoice(std::vector<std::set<int>>& from, std::vector<std::set<int>>& to);
    // Makes `restored` the removals put back, the current ones kept for undoing.
    void choose(const std::set<int>& restored, int focus);
    // Puts back the removals numbered in `restored` and shows the result, the removal
    // numbered `focus` visited when shown; whether it could be done.
    bool applyChoice(const std::set<int>& restored, int focus);
    void selectRemovalAt(int slice, int position);
    void showChoiceMenu(int slice, int position, const QPoint& global);
    void updateChoiceActions();
    void updateNotice();
    QString proposedSavePath() const;
    // Saves to the target, or reports why not; whether it was saved.
    bool save(const SaveTarget& target, bool removals);
    // Whether closing may go on: changes saved, discarded, or nothing to lose.
    bool settleUnsavedChanges();

    std::shared_ptr<objects::Application> application_;
    std::shared_ptr<objects::Document> shown_;
    std::shared_ptr<WindowPrompts> prompts_;
    SaveFolders folders_;
    PageView* view_;
    QLabel* status_;
    QAction* showRemoved_ = nullptr;
    std::optional<PageStretch> currentRemoval_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* restoreThis_ = nullptr;
    QAction* removeAgain_ = nullptr;
    QAction* restoreAll_ = nullptr;
    std::vector<std::set<int>> undoChoices_; // the removals put back before each choice
    std::vector<std::set<int>> redoChoices_;
    QLabel* notice_;
    bool quiet_ = false;
};

} // namespace wordproc::window
