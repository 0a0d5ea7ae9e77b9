// Path clean-up and the per-name and per-path questions of the folder flows.

#include "automation/error.h"
#include "doclist/file_system.h"
#include "doclist/paths.h"
#include "file_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace doclist;
using doclist::testing::FileTree;

namespace {

struct FixCase {
    const char* input;     // written with "\"
    const char* backslash; // result with "\" as the separator
    const char* slash;     // result with "/", after turning every "\" of the input into "/"
};

// With "/" there are no network paths: a leading run becomes the one root separator.
const FixCase fixCases[] = {
    {R"(C:\\a.doc)", R"(C:\a.doc)", "C:/a.doc"},
    {R"(C:\\\a.doc)", R"(C:\\a.doc)", "C://a.doc"},
    {R"(C:\\\\a.doc)", R"(C:\\a.doc)", "C://a.doc"},
    {R"(\\\\server\share\\a.doc)", R"(\\server\share\a.doc)", "/server/share/a.doc"},
    {R"(\\server\share\a.doc)", R"(\\server\share\a.doc)", "/server/share/a.doc"},
    {R"(\folder\a.doc)", R"(\\folder\a.doc)", "/folder/a.doc"},
    {R"(\)", R"(\\)", "/"},
    {"", "", ""},
    {R"(\home\u\docs\\a.doc)", R"(\\home\u\docs\a.doc)", "/home/u/docs/a.doc"},
    {R"(a\\\\\b)", R"(a\\\b)", "a///b"},
};

QString withSlashes(const char* text) {
    return QString::fromUtf8(text).replace(u'\\', u'/');
}

TEST(FixBackslashes, CollapsesDoubledSeparatorsForEitherSeparator) {
    for (const FixCase& c : fixCases) {
        EXPECT_EQ(FixBackslashes(QString::fromUtf8(c.input), u'\\'), QString::fromUtf8(c.backslash))
            << c.input;
        EXPECT_EQ(FixBackslashes(withSlashes(c.input), u'/'), QString::fromUtf8(c.slash))
            << c.input;
    }
}

TEST(FixBackslashes, JoiningOntoTheRootGivesOneSeparator) {
    EXPECT_EQ(joinPath("/", "a.doc"), "/a.doc");
    EXPECT_EQ(joinPath("/home/u", "a.doc"), "/home/u/a.doc");
}

TEST(HasBadCharacters, ControlCharactersAndQuestionMarkAreBad) {
    const struct {
        QString name;
        bool bad;
    } cases[] = {
        {"report 2021", false},
        {QString::fromUtf8("Ünïcödé ñame"), false},
        {QString(QChar(160)) + QChar(255) + QChar(0x4e2d), false},
        {"", false},
        {"tab\there", true},
        {"what?", true},
        {QString(QChar(31)), true},
        {QString("a") + QChar(127), true},
        {QString("a") + QChar(133), true},
        {QString("a") + QChar(159), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasBadCharacters(c.name), c.bad) << c.name.toStdString();
}

TEST(FileAttributes, WordFromTypeNameAndPermissions) {
    FileTree tree;
    tree.file("plain.txt");
    tree.file(".hidden.txt");
    tree.file("locked.txt");
    tree.permissions("locked.txt", 0444);
    tree.file(".locked.txt");
    tree.permissions(".locked.txt", 0444);
    tree.folder("dir");
    tree.folder(".dir");
    tree.link("to-file", tree.path("plain.txt"));
    tree.link("to-dir", tree.path("dir"));
    tree.link("dangling", tree.path("nothing"));
    const struct {
        const char* name;
        int word;
    } cases[] = {
        {"plain.txt", 32}, {".hidden.txt", 34}, {"locked.txt", 33}, {".locked.txt", 35},
        {"dir", 16},       {".dir", 18},        {"to-file", 1056},  {"to-dir", 1040},
        {"to-dir/", 1040}, {"dangling", 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileAttributes(tree.path(c.name)), c.word) << c.name;
    EXPECT_EQ(FileAttributes("/"), 16);
}

TEST(FileAttributes, MissingPathRaisesFileNotFound) {
    FileTree tree;
    try {
        FileAttributes(tree.path("missing.doc"));
        FAIL() << "no error";
    } catch (const automation::Error& error) {
        EXPECT_EQ(error.number(), 53);
        EXPECT_TRUE(error.description().contains("missing.doc"));
    }
}

TEST(FileQuestions, OpenableExistingAndFolder) {
    FileTree tree;
    tree.file("a.doc");
    tree.file("read-only.doc");
    tree.permissions("read-only.doc", 0444);
    tree.folder("dir");
    tree.link("dangling", tree.path("gone"));
    tree.link("to-file", tree.path("a.doc"));
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.path("pipe")).constData(), 0644), 0);
    const QString withNul = tree.path("a.doc") + QChar(u'\0') + "x";

    const struct {
        QString path;
        bool openable, exists, folder;
    } cases[] = {
        {tree.path("a.doc"), true, true, false},
        {tree.path("read-only.doc"), true, true, false},
        {tree.path("to-file"), true, true, false},
        {tree.path("dir"), false, true, true},
        {tree.path("dir/"), false, true, true},
        {tree.path("missing"), false, false, false},
        {tree.path("dangling"), false, false, false},
        // A pipe would block a plain open until someone writes to it.
        {tree.path("pipe"), false, true, false},
        {withNul, false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOpenableFile(c.path), c.openable) << c.path.toStdString();
        EXPECT_EQ(PathExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(IsFolder(c.path), c.folder) << c.path.toStdString();
    }
}

TEST(FileQuestions, UnreadableFileIsNotOpenable) {
    FileTree tree;
    tree.file("secret.doc");
    tree.permissions("secret.doc", 0);
    const QStringList answer = doclist::testing::runUnprivileged([&] {
        return QStringList{IsOpenableFile(tree.path("secret.doc")) ? "yes" : "no",
                           PathExists(tree.path("secret.doc")) ? "yes" : "no"};
    });
    EXPECT_EQ(answer, (QStringList{"no", "yes"}));
}

TEST(FileQuestions, RootFolder) {
    EXPECT_TRUE(IsRootFolder("/"));
    EXPECT_TRUE(IsRootFolder("//"));
    EXPECT_FALSE(IsRootFolder("/home/"));
    EXPECT_FALSE(IsRootFolder(""));
}

} // namespace
