// The buttons that fill and clear the list, under scripted dialogs.

#include "automation/error.h"
#include "filename/native_name.h"
#include "intake_harness.h"
#include "services/settings_store.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

using namespace doclist;
using doclist::testing::FileTree;
using doclist::testing::IntakeTest;
using Kind = platform::ScriptedDialogs::Kind;

namespace {

// Dialogs whose folder browser fails, as a platform dialog might.
class FailingBrowser : public platform::ScriptedDialogs {
public:
    // Throws an automation::Error instead of returning, so a test can see how a click reports a
    // failing platform dialog.
    QString browseForFolder(const QString&, const QString&) override {
        throw automation::Error(5, "Invalid procedure call or argument");
    }
};

// ---- Add Word File(s) ----------------------------------------------------------------------

using AddFiles = IntakeTest;

TEST_F(AddFiles, AsksWithTitleAndFilter) {
    intake.PushButton1_Click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const auto& request = dialogs.calls()[0].request;
    EXPECT_EQ(request.title, "Add File(s) - Use Ctrl & Shift to select multiple files");
    EXPECT_EQ(request.filter, "Word Documents (*.do*)|*.do*|All Files (*.*)|*.*");
    EXPECT_TRUE(request.multiSelect);
    EXPECT_EQ(request.maxResultLength, 30000);
}

TEST_F(AddFiles, BothResultFormsAppendFullPathsInDialogOrder) {
    const struct {
        QStringList chosen;
        QStringList listed;
    } cases[] = {
        {{"/docs/a.doc"}, {"/docs/a.doc"}},
        {{"/docs/b.doc", "/docs/a.txt"}, {"/docs/b.doc", "/docs/a.txt"}},
        // Picked in the root: the folder "/" joined with "/" and cleaned.
        {{"/a.doc", "/b.doc"}, {"/a.doc", "/b.doc"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The fixture's list and dialogs live across the loop's iterations, so both are reset
        // before each case.
        list.clearEntries();
        dialogs.clear();
        dialogs.queue(c.chosen);
        intake.PushButton1_Click();
        EXPECT_EQ(entries(), c.listed);
        // No case shows a message, the cancelled empty choice included.
        EXPECT_EQ(dialogs.messages(), QStringList());
    }
}

TEST_F(AddFiles, SameFileTwiceGivesTwoEntries) {
    dialogs.queue(QStringList{"/docs/a.doc"});
    dialogs.queue(QStringList{"/docs/a.doc"});
    intake.PushButton1_Click();
    intake.PushButton1_Click();
    // Nothing is deduplicated: the same path chosen twice makes two entries.
    EXPECT_EQ(entries(), (QStringList{"/docs/a.doc", "/docs/a.doc"}));
}

TEST_F(AddFiles, TooManyFilesShowsItsOwnMessageAndAddsNothing) {
    QStringList chosen;
    // Each name is at least 40 characters, so the 2000 of them come to 80,000 or more, well past
    // the maxResultLength of 30000 checked in the first test.
    for (int i = 0; i < 2000; ++i)
        chosen << QStringLiteral("/docs/a-rather-long-document-name-%1.docx").arg(i);
    dialogs.queue(chosen);
    intake.PushButton1_Click();
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto& shown = dialogs.calls().back();
    EXPECT_EQ(shown.text, "You've selected too many files to add.\r\rPlease try adding via the "
                          "\"Add All\" button.");
    EXPECT_EQ(shown.style, platform::style::OkOnly);
    EXPECT_EQ(shown.title, dialogs.defaultTitle());
    // The message goes through the plain message box with the default title rather than as an
    // Application Error report.
    EXPECT_TRUE(reports().isEmpty());
}

// ---- Clear List ----------------------------------------------------------------------------

using ClearList = IntakeTest;

TEST_F(ClearList, RemovesEverythingUnlessTheWindowIsBusy) {
    list.add("/a.doc");
    list.add("/b.doc");
    // With the pointer at 11 the click leaves both entries; at 0 it clears them, and clearing an
    // empty list shows no dialog.
    windowPointer = 11;
    intake.PushButton3_Click();
    EXPECT_EQ(list.count(), 2);
    windowPointer = 0;
    intake.PushButton3_Click();
    EXPECT_EQ(list.count(), 0);
    intake.PushButton3_Click();
    EXPECT_TRUE(dialogs.calls().empty());
}

// ---- Add All Word Files In Folder ----------------------------------------------------------

class AddFolder : public IntakeTest {
protected:
    AddFolder() {
        // The tree mixes cases the folder rules tell apart: a ~$ name, two dot names differing
        // only in mode 0444, another extension, an upper-case extension, a folder starting with ~
        // and a second level.
        tree.file("b.doc");
        tree.file("a.doc");
        tree.file("~$a.doc");
        tree.file("notes.txt");
        tree.file(".hidden.doc");
        tree.file(".locked.doc");
        tree.permissions(".locked.doc", 0444);
        tree.file("sub/c.DOC");
        tree.file("~sub/d.doc");
        tree.file("sub/deeper/e.doc");
        tree.file("aaa/f.doc");
    }
    QStringList listed() const {
        QStringList texts = entries();
        for (QString& text : texts)
            text.replace(tree.root(), "R");
        return texts;
    }
    FileTree tree;
};

TEST_F(AddFolder, AddsMatchingFilesFolderByFolder) {
    // Answers are taken in the order the prompts ask: the extension first, then the folder.
    dialogs.queue(QString("doc"));
    dialogs.queue(tree.root());
    intake.PushButton4_Click();
    // Level by level: root files, then aaa, sub and ~sub, then sub/deeper; ~$a.doc and .hidden.doc
    // are skipped while .locked.doc and the ~sub folder are not, and c.DOC matches doc despite its
    // case.
    EXPECT_EQ(listed(), (QStringList{"R/.locked.doc", "R/a.doc", "R/b.doc", "R/aaa/f.doc",
                                     "R/sub/c.DOC", "R/~sub/d.doc", "R/sub/deeper/e.doc"}));
    // The pointer is set to 11 for the scan and back to 0 after it.
    EXPECT_EQ(pointerChanges, (std::vector<int>{11, 0}));
    EXPECT_EQ(app::ReadSetting("LastFolder", ""), tree.root());
    EXPECT_EQ(app::ReadSetting("Extension", ""), "doc");
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(AddFolder, PromptsShowStoredAnswers) {
    dialogs.queue(QString("txt"));
    intake.PushButton4_Click(); // the folder dialog is cancelled
    ASSERT_EQ(dialogs.calls().size(), 2u);
    const auto& ask = dialogs.calls()[0];
    EXPECT_EQ(ask.kind, Kind::InputBox);
    EXPECT_EQ(ask.text, "Enter file extension to load:\r\r(* for all files, txt for all txt "
                        "files, doc for all doc files, etc.)");
    EXPECT_EQ(ask.defaultText, "doc");
    EXPECT_EQ(ask.title, dialogs.defaultTitle());
    EXPECT_EQ(dialogs.calls()[1].kind, Kind::BrowseForFolder);
    EXPECT_EQ(dialogs.calls()[1].text, "Please select folder:");
    EXPECT_EQ(dialogs.calls()[1].defaultText, "");
    // Cancelling the folder leaves the list empty and the pointer untouched, yet txt is already
    // stored, as the next prompt's default shows.
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(pointerChanges.empty());

    dialogs.clear();
    dialogs.queue(QString("*"));
    dialogs.queue(tree.path("sub"));
    intake.PushButton4_Click();
    EXPECT_EQ(dialogs.calls()[0].defaultText, "txt");
    EXPECT_EQ(listed(), (QStringList{"R/sub/c.DOC", "R/sub/deeper/e.doc"}));

    dialogs.clear();
    intake.PushButton4_Click(); // takes the offered "*" and cancels the folder
    EXPECT_EQ(dialogs.calls()[0].defaultText, "*");
    // The folder prompt offers the last folder chosen.
    EXPECT_EQ(dialogs.calls()[1].defaultText, tree.path("sub"));
}

TEST_F(AddFolder, CancelledOrEmptyExtensionStoresNothing) {
    app::WriteSetting("Extension", "docx");
    dialogs.queue(QString(""));
    intake.PushButton4_Click();
    EXPECT_EQ(app::ReadSetting("Extension", ""), "docx");
    // An empty answer ends the click before the folder prompt, leaving the stored docx in place.
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST_F(AddFolder, ExtensionIsUsedAsTyped) {
    const struct {
        QString typed;
        QStringList listed;
    } cases[] = {
        {"txt", {"R/notes.txt"}},
        {".txt", {}},
        {"*",
         {"R/.locked.doc", "R/a.doc", "R/b.doc", "R/notes.txt", "R/aaa/f.doc", "R/sub/c.DOC",
          "R/~sub/d.doc", "R/sub/deeper/e.doc"}},
    };
    for (const auto& c : cases) {
        list.clearEntries();
        dialogs.queue(c.typed);
        dialogs.queue(tree.root() + "/");
        intake.PushButton4_Click();
        // .txt lists nothing because the leading dot is kept, * takes every file except ~$a.doc
        // and .hidden.doc, and the folder given with a trailing / is accepted.
        EXPECT_EQ(listed(), c.listed) << c.typed.toStdString();
    }
}

TEST_F(AddFolder, FailingFolderDialogIsReportedAndEndsTheClick) {
    FailingBrowser failing;
    // A separate list and intake over FailingBrowser; its pointer hook only records, so any
    // pointer change would show in pointerChanges.
    ListView1 otherList(ListViewHooks{[] { return 0; }, [](int) {}, program.root(), screen});
    DocumentIntake other(IntakeHooks{otherList, [this] { return windowPointer; },
                                     [this](int code) { pointerChanges.push_back(code); },
                                     program.root(), failing, loop});
    failing.queue(QString("doc"));
    other.PushButton4_Click();
    ASSERT_EQ(failing.messages().size(), 1);
    // The thrown error becomes one message with its text and location; no scan starts, so the
    // pointer never changes and the list stays empty.
    EXPECT_TRUE(failing.messages()[0].startsWith(
        "Invalid procedure call or argument\r\nin Vandrel2021/08/31.Form1.PushButton4_Click "
        "at line 104\r\r"));
    EXPECT_TRUE(pointerChanges.empty());
    EXPECT_EQ(otherList.count(), 0);
}

// ---- Drops -----------------------------------------------------------------------------------

class Drop : public AddFolder {
protected:
    // The URLs a file manager drops: the path's bytes, percent-escaped.
    void drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromEncoded("file://" +
                                      filename::encodeName(path).toPercentEncoding("/"));
        data.setUrls(urls);
        intake.ListView1_OLEDragDrop(data);
    }
};

TEST_F(Drop, OnlyFileListsCanBeDropped) {
    QMimeData text;
    text.setText("/etc/passwd");
    QMimeData web;
    web.setUrls({QUrl("https://example.com/a.doc")});
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(tree.path("a.doc")), QUrl("https://example.com/a.doc")});
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(tree.path("a.doc"))});
    // Drag-over gives 1 only for data made of local file URLs: plain text, a web URL, a mix and
    // empty data all give 0.
    EXPECT_EQ(intake.ListView1_OLEDragOver(text, 1), 0);
    EXPECT_EQ(intake.ListView1_OLEDragOver(web, 1), 0);
    EXPECT_EQ(intake.ListView1_OLEDragOver(mixed, 1), 0);
    EXPECT_EQ(intake.ListView1_OLEDragOver(QMimeData(), 1), 0);
    EXPECT_EQ(intake.ListView1_OLEDragOver(local, 1), 1);
    intake.ListView1_OLEDragDrop(text);
    intake.ListView1_OLEDragDrop(mixed);
    // Dropping data that drag-over refused adds nothing and asks nothing.
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Drop, FilesAreAppendedAsDroppedFoldersByTheirFiles) {
    drop({tree.path("~$a.doc"), tree.path("sub"), tree.path("notes.txt"), tree.path("aaa"),
          tree.path(".hidden.doc"), tree.path("a.doc")});
    // Dropped files are kept as they are, even ~$a.doc, .hidden.doc and notes.txt, in drop order,
    // with each folder replaced in place by its files.
    EXPECT_EQ(listed(), (QStringList{"R/~$a.doc", "R/sub/c.DOC", "R/sub/deeper/e.doc",
                                     "R/notes.txt", "R/aaa/f.doc", "R/.hidden.doc", "R/a.doc"}));
    // A drop neither changes the pointer nor shows a dialog.
    EXPECT_TRUE(pointerChanges.empty());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Drop, FolderGivesEveryFileExceptTildeNamesAndHiddenPlainFiles) {
    drop({tree.root()});
    // A dropped folder takes every extension but still skips ~$a.doc and .hidden.doc.
    EXPECT_EQ(listed(),
              (QStringList{"R/.locked.doc", "R/a.doc", "R/b.doc", "R/notes.txt", "R/aaa/f.doc",
                           "R/sub/c.DOC", "R/~sub/d.doc", "R/sub/deeper/e.doc"}));
}

TEST_F(Drop, TwoFoldersAddTheirFilesOnceEach) {
    drop({tree.path("aaa"), tree.path("sub/deeper")});
    // Each folder's files appear once, in drop order.
    EXPECT_EQ(listed(), (QStringList{"R/aaa/f.doc", "R/sub/deeper/e.doc"}));
}

TEST_F(Drop, FolderWithTrailingSeparatorGivesCleanPaths) {
    // sub/ gives R/sub/c.DOC, with no doubled separator.
    drop({tree.path("sub/")});
    EXPECT_EQ(listed(), (QStringList{"R/sub/c.DOC", "R/sub/deeper/e.doc"}));
}

TEST_F(Drop, VanishedPathIsReportedAndTheRestArrives) {
    tree.link("dangling.doc", tree.path("gone.doc"));
    drop({tree.path("gone.doc"), tree.path("a.doc"), tree.path("dangling.doc"), tree.path("aaa")});
    // The missing path and the dangling link are each reported, two reports in all, while a.doc
    // and aaa's file still arrive.
    EXPECT_EQ(listed(), (QStringList{"R/a.doc", "R/aaa/f.doc"}));
    const QStringList shown = reports();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("File not found: " + tree.path("gone.doc") + "\r\nin " +
                                    DropLocationTag + " at line 100"));
}

TEST_F(Drop, DroppedFolderSkipsUnopenableFiles) {
    FileTree dropped;
    dropped.file("ok.doc");
    dropped.link("dangling.doc", dropped.path("gone"));
    // mkfifo must succeed so the folder really holds a FIFO named like a document.
    ASSERT_EQ(mkfifo(QFile::encodeName(dropped.path("pipe.doc")).constData(), 0644), 0);
    drop({dropped.root()});
    // Inside a dropped folder, the dangling link and the FIFO are skipped without any dialog.
    EXPECT_EQ(entries(), QStringList{dropped.path("ok.doc")});
    EXPECT_TRUE(dialogs.calls().empty());
}

// Names are bytes: a dropped file or folder whose name is not UTF-8 is listed by the name
// that opens it, and so are such files found in a dropped folder.
TEST_F(Drop, NamesThatAreNotUtf8AreListed) {
    FileTree dropped;
    const QString folder = filename::decodeName("d\xe9j\xe0");
    const QString inside = folder + "/" + filename::decodeName("bad\xff.doc");
    const QString single = filename::decodeName("caf\xe9 \xc3\xa9t\xc3\xa9.doc");
    dropped.file(inside);
    dropped.file(single);
    drop({dropped.path(single), dropped.path(folder)});
    // The entries must equal tree paths built from the decoded names, so the listed text leads
    // back to the original bytes.
    EXPECT_EQ(entries(), (QStringList{dropped.path(single), dropped.path(inside)}));
    EXPECT_TRUE(dialogs.calls().empty());
}

} // namespace
