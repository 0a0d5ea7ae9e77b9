// The file-system questions asked with the exact bytes of a name.

#include "filename/native_files.h"
#include "filename/native_name.h"

#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filename {
namespace {

class NativeFiles : public ::testing::Test {
protected:
    // QTemporaryDir removes what it lists by names decoded with loss; this removes by bytes.
    void TearDown() override { std::filesystem::remove_all(root().toStdString()); }
    QByteArray root() const { return encodeName(folder.path()); }
    QTemporaryDir folder;
};

// Each byte a name may hold makes a file that the listing names and the name opens again.
TEST_F(NativeFiles, EveryByteNameIsListedAndOpensAgain) {
    for (int value = 1; value < 256; ++value) {
        if (value == '/')
            continue;
        const QByteArray name = "n" + QByteArray(1, static_cast<char>(value));
        const int made =
            ::open((root() + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(made, 0) << "byte " << value;
        ::close(made);
    }
    DIR* dir = ::opendir(root().constData());
    ASSERT_NE(dir, nullptr);
    int found = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != 'n')
            continue;
        const QString path = folder.path() + u'/' + decodeName(entry->d_name);
        EXPECT_TRUE(exists(path)) << entry->d_name;
        const int opened = ::open(encodeName(path).constData(), O_RDONLY);
        EXPECT_GE(opened, 0) << entry->d_name;
        ::close(opened);
        ++found;
    }
    ::closedir(dir);
    EXPECT_EQ(found, 254);
}

TEST_F(NativeFiles, FoldersAreMadeAndFoundByTheirBytes) {
    const QString deep = folder.path() + u'/' + decodeName("a\xE9/\xFF\xFE/c");
    EXPECT_FALSE(exists(deep));
    ASSERT_TRUE(makeFolders(deep));
    EXPECT_TRUE(isFolder(deep));
    struct stat status {};
    EXPECT_EQ(::stat((root() + "/a\xE9/\xFF\xFE/c").constData(), &status), 0);
    EXPECT_TRUE(makeFolders(deep)) << "an existing folder is no failure";
}

// Save As asks before proposing a folder: only a folder the process may create files in.
TEST_F(NativeFiles, WritableFoldersAreToldByTheirBytes) {
    const QByteArray open = root() + "/open\xE9";
    const QByteArray locked = root() + "/locked\xFF";
    ASSERT_EQ(::mkdir(open.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(locked.constData(), 0555), 0);
    const int file = ::open((root() + "/file").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
    EXPECT_TRUE(isWritableFolder(decodeName(open)));
    EXPECT_FALSE(isWritableFolder(decodeName(root() + "/file")));
    EXPECT_FALSE(isWritableFolder(decodeName(root() + "/missing")));
    if (::geteuid() != 0) { // root may write in any folder
        EXPECT_FALSE(isWritableFolder(decodeName(locked)));
    }
    ::chmod(locked.constData(), 0755);
}

// A chain of links is followed hop by hop, relative targets from their link's folder, under
// names that are not UTF-8; a loop counts as no link at all.
TEST_F(NativeFiles, LinkChainsAreFollowedByTheirBytes) {
    const QByteArray base = root() + "/caf\xE9";
    ASSERT_EQ(::mkdir(base.constData(), 0755), 0);
    ASSERT_EQ(::symlink("b\xE9", (base + "/a").constData()), 0);
    ASSERT_EQ(::symlink((base + "/end").constData(), (base + "/b\xE9").constData()), 0);
    ASSERT_EQ(::symlink("loop", (base + "/loop").constData()), 0);
    EXPECT_EQ(linkChain(decodeName(base + "/a")),
              QStringList({decodeName(base + "/b\xE9"), decodeName(base + "/end")}));
    EXPECT_EQ(linkChain(decodeName(base + "/end")), QStringList());
    EXPECT_EQ(linkChain(decodeName(base + "/loop")), QStringList());
}

// A relative name is made absolute against a current folder whose name is not UTF-8.
TEST_F(NativeFiles, AbsolutePathKeepsTheCurrentFoldersBytes) {
    const QByteArray current = root() + "/cur\xE9";
    ASSERT_EQ(::mkdir(current.constData(), 0755), 0);
    const QString before = currentFolder();
    ASSERT_EQ(::chdir(current.constData()), 0);
    const QString here = currentFolder();
    const QString absolute = absolutePath(decodeName("sub/../f\xFF.txt"));
    ASSERT_EQ(::chdir(encodeName(before).constData()), 0);
    EXPECT_EQ(encodeName(here), current);
    EXPECT_EQ(encodeName(absolute), current + "/f\xFF.txt");
    EXPECT_EQ(absolutePath(decodeName("/x/./y\xE9//z")), decodeName("/x/y\xE9/z"));
}

} // namespace
} // namespace filename
