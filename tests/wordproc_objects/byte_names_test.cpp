// Names are bytes: documents whose file or folder names are not UTF-8 open, save and carry
// their names with every byte kept.

#include "filename/native_name.h"
#include "word_fixture.h"
#include "wordproc/model/document.h"

#include <dirent.h>
#include <filesystem>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace wordproc::test {
namespace {

using automation::Object;
using automation::Variant;

// One parameter set: a folder and a file name given as raw bytes, plus a label used as the test
// name.
struct ByteNameCase {
    const char* label;
    QByteArray folder; // below the test's folder; empty for the folder itself
    // Raw bytes of the file name. A name ending in .txt makes the test write plain text; any other
    // name gets a .docx.
    QByteArray name;
};

// Lets googletest print a case by its label instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const ByteNameCase& c) {
    return out << c.label;
}

class ByteNames : public WordFixture, public ::testing::WithParamInterface<ByteNameCase> {
protected:
    // QTemporaryDir removes what it lists by names decoded with loss; this removes by bytes.
    void TearDown() override {
        // Errors are ignored so that teardown cannot fail a test that has already reported its
        // result.
        std::error_code ignored;
        std::filesystem::remove_all(folder.path().toStdString(), ignored);
    }
    QByteArray folderBytes() const {
        // Encodes the temporary folder path to native bytes; the case's folder bytes are then
        // appended as they stand, with no decoding.
        const QByteArray root = filename::encodeName(folder.path());
        return GetParam().folder.isEmpty() ? root : root + '/' + GetParam().folder;
    }
    // The names in the case's folder, as stored.
    std::set<QByteArray> stored() const {
        std::set<QByteArray> names;
        // opendir and readdir work on raw bytes, so names come back exactly as stored. A folder
        // that cannot be opened yields an empty set.
        DIR* dir = ::opendir(folderBytes().constData());
        while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
            if (entry->d_name != std::string_view(".") && entry->d_name != std::string_view(".."))
                names.insert(entry->d_name);
        if (dir)
            ::closedir(dir);
        return names;
    }
};

TEST_P(ByteNames, OpenAndSaveAsKeepEveryByte) {
    const ByteNameCase& c = GetParam();
    const bool text = c.name.endsWith(".txt");
    // The file is first written under a plain name through Qt, then renamed by bytes. This way the
    // awkward name only ever exists as bytes.
    const QString written =
        text ? writeFile(QStringLiteral("plain.txt"), "one\ntwo\n")
             : writeDocx(QStringLiteral("plain.docx"), {paragraphsXml({"one", "two"})});
    if (!c.folder.isEmpty()) {
        ASSERT_EQ(::mkdir(folderBytes().constData(), 0755), 0);
    }
    ASSERT_EQ(::rename(filename::encodeName(written).constData(),
                       (folderBytes() + '/' + c.name).constData()),
              0);
    // Open only receives this decoded string, so it finds the file only if the string maps back to
    // the bytes that were stored.
    const QString path = filename::decodeName(folderBytes() + '/' + c.name);

    const Object application = newApplication();
    const Object document = open(application, path);
    EXPECT_EQ(document.get(QStringLiteral("Name")).toText(), filename::decodeName(c.name));
    EXPECT_EQ(document.get(QStringLiteral("FullName")).toText(), path);
    // Paragraphs, and lines of the plain-text file, come back ending in \r.
    EXPECT_EQ(document.get(QStringLiteral("Content")).toObject().get("Text").toText(),
              "one\rtwo\r");

    // A second name made from the case's name with a prefix, so the saved copy lands beside the
    // original in the same folder.
    const QByteArray copyName = "c\xE9 " + c.name;
    const QString saved = filename::decodeName(folderBytes() + '/' + copyName);
    // The format number is chosen by whether the case is plain text or .docx.
    document.call(QStringLiteral("SaveAs2"), {saved, Variant(std::int32_t(text ? 2 : 16))});
    EXPECT_EQ(document.get(QStringLiteral("FullName")).toText(), saved);
    // Exactly two entries may remain. A leftover temporary file, or a copy whose name bytes were
    // changed, would show up as a third.
    EXPECT_EQ(stored(), (std::set<QByteArray>{c.name, copyName})) << "nothing else, no temporary";
    // Reads the saved file through the document model directly, so the content is checked without
    // going through the automation layer.
    const auto reread = wordproc::Document::open(saved);
    EXPECT_EQ(reread->text(reread->content()), "one\rtwo\r");
}

INSTANTIATE_TEST_SUITE_P(
    Names, ByteNames,
    ::testing::Values(ByteNameCase{"Latin1Docx", {}, "r\xE9sum\xE9.docx"},
                      ByteNameCase{"MixedTextInAFolderNotUtf8", "d\xFF\xFE",
                                   "\xC3\xA9t\xE9 \xF0\x9F\x98\x80.txt"},
                      // U+10080: its low surrogate is the unit that escapes byte 0x80.
                      ByteNameCase{"BeyondTheBmp", {}, "\xF0\x90\x82\x80.txt"},
                      ByteNameCase{"EncodedSurrogateFolder", "\xED\xB3\xA9", "x\x80.docx"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace wordproc::test
