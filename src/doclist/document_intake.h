#pragma once

// The document list's handlers: the buttons that fill and clear the list and the drop of
// files onto it.
//
// Wiring by the main window:
//   ListView1 list({windowPointer, setWindowPointer, programFolder, screenPointer}, parent);
//   list.addColumn(" Word File(s)"); list.setColumnWidthTwips(7000);  // at start-up
//   DocumentIntake intake({list, windowPointer, setWindowPointer, programFolder, dialogs, loop});
//   PushButton1 clicked -> intake.PushButton1_Click()   "Add Word File(s)"
//   PushButton3 clicked -> intake.PushButton3_Click()   "Clear List"
//   PushButton4 clicked -> intake.PushButton4_Click()   "Add All Word Files In Folder"
//   PushButton6 clicked -> intake.PushButton6_Click()   "Load Sample/Example Files"
// The intake installs itself as the list's drop handler. Start-up records the samples with
// SaveSampleList(programFolder, loop) when ReadSetting("Snapshot", "") is empty. The run
// reads `list` as its engine::DocumentList. windowPointer/setWindowPointer read and set the
// main window's pointer code (pointer::Hourglass while the run or a folder scan works).

#include "doclist/list_view.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QString>
#include <functional>

namespace app {
class ErrorTrap;
}

namespace doclist {

struct IntakeHooks {
    ListView1& list;
    std::function<int()> mousePointer;        // the main window's pointer code
    std::function<void(int)> setMousePointer; // sets the main window's pointer code
    QString programFolder;                    // holds Samples/
    platform::Dialogs& dialogs;
    platform::MessageLoop& loop;
};

inline const QString AddFilesTitle =
    QStringLiteral("Add File(s) - Use Ctrl & Shift to select multiple files");
inline const QString AddFilesFilter =
    QStringLiteral("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*");
inline const QString TooManyFilesMessage =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add "
                   "All\" button.");
inline const QString ExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, "
                   "doc for all doc files, etc.)");
inline const QString FolderPrompt = QStringLiteral("Please select folder:");
// Failures of a drop outside its folder scans are reported under this tag.
inline const QString DropLocationTag =
    QStringLiteral("Vandrel2021/08/31.Form1.ListView1_OLEDragDrop");

class DocumentIntake : public ListDropHandler {
public:
    explicit DocumentIntake(IntakeHooks hooks);
    ~DocumentIntake() override;
    DocumentIntake(const DocumentIntake&) = delete;
    DocumentIntake& operator=(const DocumentIntake&) = delete;

    // "Add Word File(s)": the files picked in the open-file dialog.
    void PushButton1_Click();
    // "Clear List": removes every entry unless the window shows the hourglass.
    void PushButton3_Click();
    // "Add All Word Files In Folder": every file with the typed extension in a chosen folder
    // and below it.
    void PushButton4_Click();
    // "Load Sample/Example Files".
    void PushButton6_Click();

    int ListView1_OLEDragOver(const QMimeData& data, int proposed) override;
    // Dropped files are appended as they are; dropped folders add every file below them.
    void ListView1_OLEDragDrop(const QMimeData& data) override;

private:
    void appendTreeFiles(app::ErrorTrap& trap, const QString& folder, const QString& pattern);

    IntakeHooks hooks_;
};

// True when the data carries a list of local files (and nothing else).
bool HasFileList(const QMimeData& data);

} // namespace doclist
