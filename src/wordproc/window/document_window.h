#pragma once

#include "window_prompts.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class QTextDocument;
class QTextEdit;

namespace wordproc::objects {
class Application;
class Document;
} // namespace wordproc::objects

namespace wordproc::window {

// The window of a visible application: its active document read-only, Save As and Close.
// Closing it with unsaved changes asks first; it deletes itself once closed.
class DocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    DocumentWindow(std::shared_ptr<objects::Application> application,
                   std::shared_ptr<WindowPrompts> prompts);
    ~DocumentWindow() override;

    // Shows the application's active document; an empty page when none is open.
    void showActiveDocument();
    // Closes without asking and without telling the application (it is closing us).
    void closeQuietly();
    // The rendered page, for tests.
    const QTextDocument* page() const;
    // The note under the page about what it shows differently; empty when there is none.
    QString notice() const;

public slots:
    // Returns false when the user cancelled or the save failed.
    bool saveAs();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void updateTitle();
    // Whether closing may go on: changes saved, discarded, or nothing to lose.
    bool settleUnsavedChanges();

    std::shared_ptr<objects::Application> application_;
    std::shared_ptr<objects::Document> shown_;
    std::shared_ptr<WindowPrompts> prompts_;
    QTextEdit* view_;
    QLabel* notice_;
    bool quiet_ = false;
};

} // namespace wordproc::window
