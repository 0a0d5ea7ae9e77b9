#include "package.h"
#include "raw_zip_entry.h"
#include "test_support.h"
#include "zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace wordproc {
namespace {

using test::expectFileError;

class PackageWrite : public ::testing::Test {
protected:
    test::ScratchFolder scratch_;
};

void expectSameParts(const Package& expected, const Package& actual) {
    ASSERT_EQ(expected.partNames(), actual.partNames());
    for (const QString& name : expected.partNames())
        EXPECT_EQ(expected.part(name), actual.part(name)) << name.toStdString();
}

TEST_F(PackageWrite, RoundTripKeepsEveryPartByteForByte) {
    const Package original = Package::read(test::dataPath("python_docx.docx"));
    const QString path = scratch_.path("copy.docx");
    original.write(path);
    expectSameParts(original, Package::read(path));
}

TEST_F(PackageWrite, RoundTripChangesOnlyTheEditedPart) {
    Package edited = Package::read(test::dataPath("python_docx.docx"));
    const Package original = edited;
    edited.setPart("word/document.xml", "<w:document/>");
    const QString path = scratch_.path("edited.docx");
    edited.write(path);
    const Package reread = Package::read(path);
    EXPECT_EQ(reread.part("word/document.xml"), "<w:document/>");
    for (const QString& name : original.partNames()) {
        if (name != "word/document.xml") {
            EXPECT_EQ(reread.part(name), original.part(name)) << name.toStdString();
        }
    }
}

TEST_F(PackageWrite, OutputIsDeterministicWithContentTypesFirst) {
    const Package package = Package::read(test::dataPath("python_docx.docx"));
    package.write(scratch_.path("a.docx"));
    package.write(scratch_.path("b.docx"));
    const QByteArray first = test::readBytes(scratch_.path("a.docx"));
    EXPECT_EQ(first, test::readBytes(scratch_.path("b.docx")));
    const std::vector<test::StoredEntry> entries = test::storedEntries(first);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "[Content_Types].xml");
    EXPECT_EQ(entries[1].name, "_rels/.rels");
    EXPECT_TRUE(std::is_sorted(entries.begin() + 2, entries.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    // A fixed time stamp, not the time of writing, keeps equal packages equal.
    for (const test::StoredEntry& entry : entries)
        EXPECT_EQ(entry.year, 1980) << entry.name.toStdString();
}

TEST_F(PackageWrite, BlankDocumentWritesAndReadsBack) {
    const Package blank = Package::blankDocument();
    const QString path = scratch_.path("blank.docx");
    blank.write(path);
    expectSameParts(blank, Package::read(path));
}

TEST_F(PackageWrite, ReplacesAnExistingFileWhole) {
    const QString path = scratch_.path("target.docx");
    test::writeBytes(path, QByteArray(100000, 'x'));
    Package::blankDocument().write(path);
    EXPECT_NO_THROW(Package::read(path));
    EXPECT_EQ(scratch_.entries(), QStringList{"target.docx"});
}

TEST_F(PackageWrite, FailureNamesTheFileAndLeavesNothingBehind) {
    // The whole path: a failed save is often for the folder, and the name is the input's too.
    const QString missing = scratch_.path("no/such/out.docx");
    expectFileError([&] { Package::blankDocument().write(missing); }, missing,
                    "Cannot save \"" + missing + "\": its folder \"" + scratch_.path("no/such") +
                        "\" does not exist.");
    ASSERT_TRUE(QDir().mkdir(scratch_.path("taken.docx")));
    expectFileError([&] { Package::blankDocument().write(scratch_.path("taken.docx")); },
                    scratch_.path("taken.docx"), "folder");
    EXPECT_EQ(scratch_.entries(), QStringList{"taken.docx"});
    EXPECT_TRUE(QFileInfo(scratch_.path("taken.docx")).isDir());
    if (::geteuid() != 0) { // root may write in any folder
        const QString locked = scratch_.path("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
        const QString refused = locked + "/out.docx";
        expectFileError([&] { Package::blankDocument().write(refused); }, refused,
                        "Cannot save \"" + refused + "\": its folder \"" + locked +
                            "\" cannot be written (Permission denied).");
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);
    }
}

TEST_F(PackageWrite, WriteFileAtomicallyWritesExactBytes) {
    const QByteArray bytes("\0\1\2 binary\r\n", 12);
    writeFileAtomically(scratch_.path("bytes.bin"), bytes);
    EXPECT_EQ(test::readBytes(scratch_.path("bytes.bin")), bytes);
}

// Saving replaces the file a link leads to, keeps the replaced file's permissions, refuses a
// file the user may not write, and leaves no temporary behind when a save is not finished.
TEST_F(PackageWrite, AtomicFileReplacesAsTheFileIsSetUp) {
    const QString target = scratch_.path("target.txt");
    test::writeBytes(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link("target.txt", scratch_.path("link.txt")));
    writeFileAtomically(scratch_.path("link.txt"), "new");
    EXPECT_TRUE(QFileInfo(scratch_.path("link.txt")).isSymLink());
    EXPECT_EQ(test::readBytes(target), "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    {
        AtomicFile unfinished(scratch_.path("unfinished.txt"));
        unfinished.write("partial");
    }
    EXPECT_EQ(scratch_.entries(), (QStringList{"link.txt", "target.txt"}));

    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0440), 0);
        expectFileError([&] { writeFileAtomically(target, "refused"); }, "target.txt",
                        "Cannot save");
        EXPECT_EQ(test::readBytes(target), "new");
    }
}

// Whatever is written reads back, even a part that deflates beyond the ratio a reader
// judges: that part is stored.
TEST_F(PackageWrite, APartThatDeflatesLikeABombStillReadsBack) {
    const QByteArray zeros(4 << 20, '\0');
    Package package = Package::blankDocument();
    package.setPart("word/media/zeros.bin", zeros);
    const QString path = scratch_.path("zeros.docx");
    package.write(path);
    EXPECT_EQ(Package::read(path).part("word/media/zeros.bin"), zeros);

    PackageLimits strict;
    strict.ratioCheckedAbove = 1 << 20;
    QByteArray text;
    for (int i = 0; text.size() <= 1 << 20; ++i)
        text += QByteArray::number(i) + ' ';
    const std::vector<ZipEntry> entries{{"zeros.bin", &zeros}, {"text.xml", &text}};
    const QByteArray archive = writeZipArchive(entries, nullptr, path, strict);
    const std::map<QString, QByteArray> read = readZipArchive(archive, path, strict).entries;
    EXPECT_EQ(read.at("zeros.bin"), zeros);
    EXPECT_EQ(read.at("text.xml"), text);
    EXPECT_LT(archive.size(), zeros.size() + text.size() / 2); // the text is still deflated

    // The same holds for an entry that would be copied deflated from the archive read.
    const std::vector<ZipEntry> copied{{"zeros.bin", &zeros, 0}, {"text.xml", &text, 1}};
    const QByteArray again = writeZipArchive(copied, &archive, path, strict);
    EXPECT_EQ(readZipArchive(again, path, strict).entries, read);
}

// Markup that deflates to different bytes at each level, the size of a styles part.
QByteArray styleLikeMarkup() {
    QByteArray markup = "<w:styles>";
    for (int i = 0; i < 4000; ++i)
        markup += "<w:style w:styleId=\"S" + QByteArray::number(i * 7919 % 10007) +
                  "\"><w:name w:val=\"Style " + QByteArray::number(i) + "\"/></w:style>";
    return markup + "</w:styles>";
}

// A package from another program: its parts deflated at a level we never use, one stored.
QByteArray foreignPackage() {
    std::vector<test::ZipEntry> entries = test::minimalPackageEntries();
    for (test::ZipEntry& entry : entries)
        entry.compressionLevel = 9;
    entries.push_back({"word/styles.xml", styleLikeMarkup(), 9});
    entries.push_back({"word/stored.xml", styleLikeMarkup(), 0});
    return test::makeZip(entries);
}

// A part written as it was read is copied as the source holds it, not deflated again; a part
// that changed, or was stored, is deflated here; whatever way, every part reads back.
TEST_F(PackageWrite, UnchangedPartsAreCopiedAsTheSourceHoldsThem) {
    const QString source = scratch_.path("foreign.docx");
    test::writeBytes(source, foreignPackage());
    const QByteArray sourceBytes = test::readBytes(source);
    struct Case {
        const char* what;
        std::function<void(Package&)> change;
        std::set<QString> deflatedAgain;
    };
    const QString styles = "word/styles.xml";
    const QString stored = "word/stored.xml";
    const Case cases[] = {
        {"unchanged", [](Package&) {}, {stored}},
        {"styles set again",
         [&](Package& p) { p.setPart(styles, styleLikeMarkup() + " "); },
         {stored, styles}},
        {"a relationship added",
         [](Package& p) { p.addRelationship("word/document.xml", "urn:x", "x.xml"); },
         {stored, "word/_rels/document.xml.rels", "[Content_Types].xml"}},
        {"styles removed and set back",
         [&](Package& p) {
             p.removePart(styles);
             p.setPart(styles, styleLikeMarkup());
         },
         {stored, styles, "[Content_Types].xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Package package = Package::read(source);
        c.change(package);
        // A copy of the package copies the same way.
        const Package copy = package;
        const QString path = scratch_.path("out.docx");
        copy.write(path);
        const QByteArray written = test::readBytes(path);
        expectSameParts(package, Package::read(path));
        for (const QString& name : package.partNames()) {
            const test::RawEntry out = test::rawEntry(written, name);
            EXPECT_TRUE(out.deflated) << name.toStdString();
            if (c.deflatedAgain.contains(name))
                continue;
            EXPECT_EQ(out.bytes, test::rawEntry(sourceBytes, name).bytes) << name.toStdString();
        }
        EXPECT_NE(test::rawEntry(written, styles).bytes ==
                      test::rawEntry(sourceBytes, styles).bytes,
                  c.deflatedAgain.contains(styles));
    }
}

// A large part waits deflated until it is read: one that is never read is written back as the
// file held it, even damaged, and one that is read reports its damage then, naming the file.
TEST_F(PackageWrite, ALargePartIsInflatedOnlyWhenRead) {
    QByteArray archive = foreignPackage();
    const QByteArray styles = test::rawEntry(archive, "word/styles.xml").bytes;
    ASSERT_GT(styleLikeMarkup().size(), 64 << 10);
    const qsizetype at = archive.indexOf(styles);
    ASSERT_GE(at, 0);
    archive[at + styles.size() / 2] = char(archive[at + styles.size() / 2] ^ 0x55);
    const QString source = scratch_.path("damaged.docx");
    test::writeBytes(source, archive);

    const Package package = Package::read(source);
    const QString path = scratch_.path("out.docx");
    package.write(path);
    EXPECT_EQ(test::rawEntry(test::readBytes(path), "word/styles.xml").bytes,
              test::rawEntry(archive, "word/styles.xml").bytes);
    expectFileError([&] { package.part("word/styles.xml"); }, "damaged.docx", "damaged");
}

} // namespace
} // namespace wordproc
