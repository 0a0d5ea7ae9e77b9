#pragma once

#include "app/mainwindow/window_message_loop.h"
#include "automation/registry.h"
#include "doclist/document_intake.h"
#include "doclist/list_view.h"
#include "engine/batch_run.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace app {

// What the main window uses outside itself.
struct Form1Services {
    platform::Dialogs& dialogs;
    platform::MessageLoop& loop;
    const platform::PointerPosition& screenPointer;
    QString programFolder; // holds HAND-M.CUR, drag.ico, Samples/ and the optional skin
    automation::ClassRegistry& registry = automation::ClassRegistry::instance();
    engine::PrepareFiles prepareFiles = {}; // see engine::BatchRunHooks
};

enum class StartUp { ShowWindow, EndProgram };

// The text the Help button shows.
QString HelpText();
inline const QString ContactPage = QStringLiteral("https://vandrel.example/contact/");

// The main window: the document list, the buttons that fill it, the two modes and Start.
// Its layout is fixed, in twips scaled by the screen's logical resolution. Every control is
// named as in the handlers' names (ListView1, PushButton1 ... PushButton6, Frame1, Option1,
// Option2, ProgressBar1).
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(Form1Services services);
    ~Form1() override;

    // Start-up, before the window is shown. EndProgram: no word processor can be created,
    // the user has been told, and the window must not be shown.
    StartUp Form_Load();

    // The window's pointer: 0 default, 11 hourglass, 99 the hand from HAND-M.CUR (the
    // default look when that file was not loaded).
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int code);

    doclist::ListView1& documentList() { return *ListView1; }
    bool runBusy() const { return run_->busy(); }

public slots:
    // "Start Removing Duplicates".
    void PushButton2_Click();
    // "Help".
    void PushButton5_Click();
    // The user selected "Remove Duplicate Lines" or "Remove Duplicate Words".
    void Option1_Click();
    void Option2_Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends every handler that is yielding; result windows stay open.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    QPushButton* createPushButton(const char* name, const QString& caption, const QRect& twips,
                                  void (Form1::*handler)());
    void place(QWidget& control, const QRect& twips);
    void connectIntake();
    void hover(int code);
    void coverOwnPointers(const QCursor& look);
    void uncoverOwnPointers();
    void writeModeSettings(const QString& locationTag);
    void updateModeTabStop();

    Form1Services services_;
    WindowMessageLoop loop_;

    doclist::ListView1* ListView1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    std::unique_ptr<doclist::DocumentIntake> intake_;
    std::unique_ptr<doclist::ListDropHandler> drops_;
    std::unique_ptr<engine::BatchRun> run_;

    int mousePointer_ = 0;
    std::optional<QCursor> MouseIcon;
    struct CoveredPointer {
        QPointer<QWidget> control;
        QCursor own;
    };
    std::vector<CoveredPointer> covered_;
    QCursor coveringLook_;
};

} // namespace app
