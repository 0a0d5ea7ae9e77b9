// The folder scan: breadth-first order, what it does not follow, and folders it cannot read.

#include "doclist/file_system.h"
#include "doclist/folder_scan.h"
#include "file_tree.h"
#include "filename/native_name.h"
#include "platform/doubles/scripted_dialogs.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace doclist;
using doclist::testing::FileTree;

namespace {

// Each test gets a fresh FileTree plus scripted dialogs and a scripted message loop, passed
// through ScanContext so tests can count yields, act on a chosen yield and inspect dialog calls.
class FolderScan : public ::testing::Test {
protected:
    // The scan of [root/], as paths relative to the root's parent-free form "R/...".
    QStringList scan(const QString& start, bool recurse = true) {
        QStringList list{start};
        // The scan works on the list in place, starting from the entries already in it.
        GetSubDirectories2016(list, recurse, ScanContext{dialogs, loop});
        return relative(list);
    }
    QStringList relative(QStringList list) const {
        // Swapping the root for R keeps the expectations independent of the temporary folder's
        // name.
        for (QString& entry : list)
            entry.replace(tree.root(), QStringLiteral("R"));
        return list;
    }
    QString start() const { return tree.root() + u'/'; }

    FileTree tree;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessageLoop loop;
};

TEST_F(FolderScan, ListsEveryLevelBeforeTheNext) {
    for (const char* folder : {"a/a1/x", "a/a2", "b/b1"})
        tree.folder(folder);
    tree.file("a/file.doc");
    // Breadth first: depth one (a, b), then depth two (a1, a2, b1), then x at depth three;
    // file.doc never appears, since only folders are collected.
    EXPECT_EQ(scan(start()),
              (QStringList{"R/", "R/a/", "R/b/", "R/a/a1/", "R/a/a2/", "R/b/b1/", "R/a/a1/x/"}));
    EXPECT_TRUE(dialogs.calls().empty());
    // The scan hands control to the message loop at least once, even on this small tree.
    EXPECT_GT(loop.yields(), 0);
}

TEST_F(FolderScan, WithoutRecursionOnlyTheFirstLevel) {
    tree.folder("a/deep");
    tree.folder("b");
    EXPECT_EQ(scan(start(), false), (QStringList{"R/", "R/a/", "R/b/"}));
}

TEST_F(FolderScan, NamesItDoesNotFollow) {
    tree.folder("good/below");
    // None of these four names shows up in the result, and neither does the below folder under
    // each, while the tilde and accented names are followed like plain ones.
    for (const char* name : {"tab\there/below", "what?/below", "del\x7f/below", "c1\xc2\x85/below"})
        tree.folder(QString::fromUtf8(name));
    tree.folder(QString::fromUtf8("~tilde"));
    tree.folder(QString::fromUtf8("été"));
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/good/", "R/~tilde/", QString::fromUtf8("R/été/"),
                                          "R/good/below/"}));
}

// Names are bytes: a folder whose name is not UTF-8 is followed like any other, below one
// too, and every path found names the folder by its exact bytes.
TEST_F(FolderScan, NamesThatAreNotUtf8AreFollowed) {
    // Each name holds bytes that are not valid UTF-8; decodeName maps them to a QString and
    // tree.folder encodes it back, so the folders on disk carry those exact bytes.
    const QString latin = filename::decodeName("latin\xe9");
    const QString mixed = filename::decodeName("\xc3\xa9t\xe9 \xf0\x9f\x98\x80");
    const QString bytes = filename::decodeName("\xff\xfe");
    tree.folder(latin + "/" + bytes);
    tree.folder(mixed);
    const QStringList found = scan(start());
    EXPECT_EQ(found, (QStringList{"R/", "R/" + latin + "/", "R/" + mixed + "/",
                                  "R/" + latin + "/" + bytes + "/"}));
    QStringList absolute = found;
    // Undoes relative(): the leading R becomes the root again, and IsFolder must accept every
    // path, which shows that each QString leads back to bytes that open the folder.
    for (QString& path : absolute)
        path.replace(0, 1, tree.root());
    EXPECT_TRUE(std::all_of(absolute.begin(), absolute.end(), IsFolder));
}

TEST_F(FolderScan, HiddenFoldersAndFilesBesideThemAreScanned) {
    tree.folder(".hidden/inner");
    tree.file("plain.doc");
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/.hidden/", "R/.hidden/inner/"}));
}

TEST_F(FolderScan, PathsAtTheLengthBoundAreNotListed) {
    // The entry R/<long>/ reaches 260 characters exactly; the one above it stays below.
    const int room = 260 - static_cast<int>(start().size()) - 1;
    const QString longName(room, u'n');
    tree.folder(longName + "/below");
    tree.folder("short/below");
    const QStringList result = scan(start());
    // The 260-character folder itself is listed, but its below folder is not.
    EXPECT_EQ(result, (QStringList{"R/", "R/" + longName + "/", "R/short/", "R/short/below/"}));

    tree.folder(longName.chopped(1) + "/below");
    // One character shorter, the folder is read and below appears, although below's own path
    // passes 260, so the bound stops a folder from being read rather than its children from being
    // listed.
    EXPECT_TRUE(scan(start()).contains("R/" + longName.chopped(1) + "/below/"));
}

TEST_F(FolderScan, LinkLoopsEndAndEachFolderIsCollectedOnce) {
    tree.folder("a/b");
    tree.link("a/b/up", tree.root());
    tree.link("a/b/self", tree.path("a/b"));
    tree.link("z-again", tree.path("a"));
    tree.link("dangling", tree.path("nowhere"));
    // Every link resolves either to a folder already collected or to nothing, and none adds an
    // entry; compare the link to a folder outside the tree in the next test.
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/a/", "R/a/b/"}));
}

TEST_F(FolderScan, LinkToAFolderOutsideIsFollowed) {
    FileTree outside;
    outside.folder("inner");
    tree.link("out", outside.root());
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/out/", "R/out/inner/"}));
}

TEST_F(FolderScan, UnreadableFoldersDropOutSilently) {
    for (const char* folder : {"a/below", "closed1/below", "closed2/below", "open/below"})
        tree.folder(folder);
    // Mode 0 closes both folders; root would read them anyway, hence the unprivileged run.
    tree.permissions("closed1", 0);
    tree.permissions("closed2", 0);
    const QStringList result = doclist::testing::runUnprivileged([&] {
        QStringList list{start()};
        GetSubDirectories2016(list, true, ScanContext{dialogs, loop});
        // After fork the child works on its own copy of dialogs, so the call count travels back as
        // the last list entry.
        list.append(QString::number(dialogs.calls().size()));
        return list;
    });
    EXPECT_EQ(relative(result),
              (QStringList{"R/", "R/a/", "R/open/", "R/a/below/", "R/open/below/", "0"}));
}

TEST_F(FolderScan, UnreadableStartFolderLeavesTheList) {
    tree.folder("below");
    tree.folder("x");
    tree.permissions("x", 0);
    const QStringList result = doclist::testing::runUnprivileged([&] {
        // The unreadable start entry is removed, while the readable one keeps its place and its
        // results follow it.
        QStringList list{tree.path("x/"), start()};
        GetSubDirectories2016(list, true, ScanContext{dialogs, loop});
        return list;
    });
    EXPECT_EQ(relative(result), (QStringList{"R/", "R/below/"}));
}

TEST_F(FolderScan, StartThatIsNotAFolderStaysUnchanged) {
    tree.file("file.doc");
    // A file or a missing path given as the start stays as given, with nothing added.
    EXPECT_EQ(scan(tree.path("file.doc/")), QStringList{"R/file.doc/"});
    EXPECT_EQ(scan(tree.path("missing/")), QStringList{"R/missing/"});
}

TEST_F(FolderScan, FolderRemovedWhileTheScanYieldsDropsOut) {
    tree.folder("a/a1");
    tree.folder("b/b1/b2");
    // The second yield comes after the root was listed; the user deletes b then.
    loop.onYield(2, [&] { QDir(tree.path("b")).removeRecursively(); });
    // b had already been listed when it vanished, yet the result has no R/b/ and no dialog
    // appears: a folder removed mid-scan simply drops out.
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/a/", "R/a/a1/"}));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FolderScan, FailureWhileMergingIsReportedUnderTheScansTag) {
    tree.folder("a");
    // Yields: the root read, its entry a, a read, then a merged; a goes before its merge.
    loop.onYield(4, [&] { QDir(tree.path("a")).removeRecursively(); });
    // a stays in the list, and exactly one report follows, carrying the path, a location tag and
    // the Application Error title.
    EXPECT_EQ(scan(start()), (QStringList{"R/", "R/a/"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        "Path not found: " + tree.path("a/") +
        "\r\nin TessmoorTitle2021/08/31.AddFolder.GetSubDirectories2016 at line 158\r\r"));
    EXPECT_EQ(dialogs.calls()[0].title, "Application Error");
}

TEST(FolderFiles, MatchesPatternsAsTheListingDoes) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.docx", "*.DOCX", true},    {"A.DOCX", "*.docx", true},   {"noext", "*.*", true},
        {"a.doc", "*.*", true},        {"a.docx", "*.doc", false},   {"a.doc", "*.do*", true},
        {"a.txt", "?.txt", true},      {"ab.txt", "?.txt", false},   {"a.txt", "*..txt", false},
        {"a[1].doc", "a[1].*", true},  {"a+b.doc", "a+b.doc", true}, {"abc", "a*.*", true},
        {"x.doc.bak", "*.doc", false},
    };
    // Matching ignores case, lets *.* take a name without a dot, makes ? stand for exactly one
    // character, treats [ ] and + literally, and must cover the whole name, so x.doc.bak fails
    // *.doc.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FolderFiles, OpenableMatchingFilesByName) {
    FileTree tree;
    tree.file("b.docx");
    tree.file("a.docx");
    tree.file("C.DOCX");
    tree.file(".hidden.docx");
    tree.file("notes.txt");
    tree.folder("folder.docx");
    tree.link("dangling.docx", tree.path("gone"));
    tree.rawFile("", "bad\xff.docx");
    // Only names come back, not paths; the folder, the dangling link and notes.txt are left out,
    // the hidden name is kept, and C.DOCX sorts after the raw-byte name because case is ignored.
    EXPECT_EQ(GetFolderFiles(tree.root(), "*.docx"),
              (QStringList{".hidden.docx", "a.docx", "b.docx", filename::decodeName("bad\xff.docx"),
                           "C.DOCX"}));
    EXPECT_EQ(GetFolderFiles(tree.root() + "/", "*.txt"), QStringList{"notes.txt"});
    EXPECT_TRUE(GetFolderFiles(tree.root(), "*.pdf").isEmpty());
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(GetFolderFiles(tree.path("missing"), "*.*").isEmpty());
}

// In a folder whose name is not UTF-8, files whose names are not either are listed by the
// names that open them; "?" takes one byte that is not UTF-8 as one character.
TEST(FolderFiles, NamesThatAreNotUtf8AreListed) {
    FileTree tree;
    const QString folder = filename::decodeName("d\xe9j\xe0");
    const QString latin = filename::decodeName("caf\xe9.docx");
    const QString beyond = QString::fromUtf8("\xf0\x90\x82\x80.docx"); // U+10080
    for (const QString& name : {latin, beyond, QStringLiteral("x.docx")})
        tree.file(folder + "/" + name);
    EXPECT_EQ(GetFolderFiles(tree.path(folder), "*.docx"), (QStringList{latin, "x.docx", beyond}));
    EXPECT_EQ(GetFolderFiles(tree.path(folder), "caf?.DOCX"), QStringList{latin});
    // beyond is one character outside the 16-bit range, stored as two UTF-16 units, yet ? matches
    // it as a single character.
    EXPECT_EQ(GetFolderFiles(tree.path(folder), "?.docx"), (QStringList{"x.docx", beyond}));
    EXPECT_TRUE(IsOpenableFile(tree.path(folder + "/" + latin)));
}

TEST(FolderFiles, ManyMatchesAllComeBackInOrder) {
    FileTree tree;
    QStringList expected;
    for (int i = 0; i < 130; ++i) {
        // Zero-padding to three digits, f000.doc to f129.doc, makes name order equal creation
        // order.
        const QString name = QStringLiteral("f%1.doc").arg(i, 3, 10, QChar(u'0'));
        tree.file(name);
        expected << name;
    }
    tree.file("other.txt");
    EXPECT_EQ(GetFolderFiles(tree.root(), "*.doc"), expected);
}

TEST(FolderFiles, UnreadableFolderListsNothing) {
    FileTree tree;
    tree.file("closed/a.doc");
    tree.permissions("closed", 0);
    // Under root the closed folder could still be read, so the listing runs in the unprivileged
    // child.
    EXPECT_EQ(doclist::testing::runUnprivileged(
                  [&] { return GetFolderFiles(tree.path("closed"), "*.*"); }),
              QStringList());
}

TEST(BrowseForFolder, ResultWithoutTrailingSeparator) {
    const struct {
        QString chosen, result;
    } cases[] = {{"/home/u/docs/", "/home/u/docs"}, {"/home/u", "/home/u"}, {"/", "/"}, {"", ""}};
    for (const auto& c : cases) {
        platform::ScriptedDialogs dialogs;
        dialogs.queue(c.chosen);
        EXPECT_EQ(BrowseForFolder(dialogs, "Please select folder:", "/start"), c.result);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].text, "Please select folder:");
        EXPECT_EQ(dialogs.calls()[0].defaultText, "/start");
    }
}

} // namespace
