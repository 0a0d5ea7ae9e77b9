/*
 * Tests Package::read against zip files written to a scratch folder. It covers a document from
 * another writer and the other Word main content types. A table of hostile inputs must each fail
 * with an error that names the file and gives a reason. Edge cases cover zip64, DOCTYPE, missing
 * paths and the size limits. Hostile archives are built from makeZip output by swapping entries or
 * by patching header bytes in place.
 */
#include "package.h"
#include "test_support.h"
#include "xml.h"

#include <QDir>
#include <QRandomGenerator>
#include <zip.h>

namespace wordproc {
namespace {

using test::expectFileError;
using test::makeZip;
using test::minimalPackageEntries;
using test::ZipEntry;

// Works on its own copy and returns it, so calls nest. An entry of the same name gets the new
// bytes; otherwise one is appended.
std::vector<ZipEntry> withEntry(std::vector<ZipEntry> entries, const QString& name,
                                const QByteArray& bytes) {
    for (ZipEntry& entry : entries) {
        if (entry.name == name) {
            entry.bytes = bytes;
            return entries;
        }
    }
    entries.push_back({name, bytes});
    return entries;
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
    // Seeded, so each run writes the same bytes and a failure can be reproduced.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Sets the encryption flag of every entry, in both the local and the central headers, as
// an encrypting writer would.
QByteArray markEncrypted(QByteArray archive) {
    // Offset 6 of a local header and offset 8 of a central one hold the low byte of the general
    // purpose flags, and bit 0 of those flags marks the entry as encrypted.
    for (qsizetype at = 0; (at = archive.indexOf("PK\x03\x04", at)) >= 0; at += 4)
        archive[at + 6] = static_cast<char>(archive[at + 6] | 1);
    for (qsizetype at = 0; (at = archive.indexOf("PK\x01\x02", at)) >= 0; at += 4)
        archive[at + 8] = static_cast<char>(archive[at + 8] | 1);
    return archive;
}

// Claims a smaller uncompressed size than the data inflates to, in both headers.
QByteArray understateSize(QByteArray archive, quint32 claimed) {
    // Writes the claimed size little-endian into four bytes.
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            archive[at + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
    };
    // Only the first header of each kind is patched. The uncompressed size field sits 22 bytes
    // into the local header and 24 into the central one.
    put(archive.indexOf("PK\x03\x04") + 22);
    put(archive.indexOf("PK\x01\x02") + 24);
    return archive;
}

class PackageRead : public ::testing::Test {
protected:
    QString store(const QString& name, const QByteArray& bytes) const {
        const QString path = scratch_.path(name);
        test::writeBytes(path, bytes);
        return path;
    }

    test::ScratchFolder scratch_;
};

TEST_F(PackageRead, ReadsADocumentWrittenByAnotherProgram) {
    const Package package = Package::read(test::dataPath("python_docx.docx"));
    ASSERT_EQ(package.mainPartName(), "word/document.xml");
    const Relationship image = package.findRelationship(
        "word/document.xml",
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    EXPECT_EQ(package.resolveTarget("word/document.xml", image.id), "word/media/image1.png");
    EXPECT_EQ(package.contentType("word/media/image1.png"), "image/png");
    EXPECT_TRUE(package.part("word/media/image1.png").startsWith("\x89PNG"));
    const auto document = parseXmlPart(package.part("word/document.xml"), "f", "d");
    EXPECT_TRUE(document->document_element().child("w:body").child("w:tbl"));
}

TEST_F(PackageRead, AcceptsEveryWordMainContentType) {
    for (const char* type :
         {"application/vnd.ms-word.document.macroEnabled.main+xml",
          "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
          "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"}) {
        auto entries = minimalPackageEntries();
        // The first minimal entry holds the content types, so this swaps the main part's type for
        // the one under test.
        entries[0].bytes.replace(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
            type);
        const QString path = store("variant.docm", makeZip(entries));
        EXPECT_EQ(Package::read(path).contentType("word/document.xml"), type);
    }
}

// limits stays default-constructed unless a case needs tighter caps, and reason is the expected
// fragment of the error.
struct HostileCase {
    const char* label;
    QByteArray bytes;
    PackageLimits limits;
    const char* reason;
};

std::vector<HostileCase> hostileCases() {
    const QByteArray valid = makeZip(minimalPackageEntries());
    const QByteArray laughs =
        R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
        R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]><Types>&lol2;</Types>)";
    // 5000 levels of nesting.
    const QByteArray deep = QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000);
    // 1 MiB per part, 2 MiB in all, and at most 5 parts.
    PackageLimits small;
    small.maxPartBytes = 1 << 20;
    small.maxTotalBytes = 2 << 20;
    small.maxParts = 5;
    // A ratio cap of 100 that applies only to parts above 1 MiB.
    PackageLimits strictRatio;
    strictRatio.maxCompressionRatio = 100;
    strictRatio.ratioCheckedAbove = 1 << 20;
    // The three minimal parts plus five more make eight, above the cap of 5.
    std::vector<ZipEntry> manyParts = minimalPackageEntries();
    for (int i = 0; i < 5; ++i)
        manyParts.push_back({QStringLiteral("extra%1.xml").arg(i), "<x/>"});
    const QByteArray incompressible = randomBytes((1 << 20) + 1, 7);
    const QByteArray noMainRelationship =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    std::vector<ZipEntry> noContentTypes = minimalPackageEntries();
    noContentTypes.erase(noContentTypes.begin());

    // The 8 MiB zero-filled part compresses far beyond 100:1 and is over 1 MiB, so the ratio check
    // applies to it. The 2 MiB part exceeds the 1 MiB part cap, and the understated entry claims
    // 10 bytes for 100000. Garbage before and after the archive are expected to give different
    // reasons.
    return {
        {"empty file", {}, {}, "the file is empty"},
        {"random bytes", randomBytes(4096, 1), {}, "not a zip archive"},
        {"text", "Just some text, not a package.\n", {}, "not a zip archive"},
        {"truncated", valid.left(valid.size() / 2), {}, "not a valid Word document"},
        {"end cut off", valid.left(valid.size() - 10), {}, "not a valid Word document"},
        {"garbage before", "GARBAGE" + valid, {}, "not a valid Word document"},
        {"garbage after", valid + "GARBAGE", {}, "damaged zip archive"},
        {"compound file",
         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + randomBytes(600, 2),
         {},
         "password protected"},
        {"encrypted entry", markEncrypted(valid), {}, "encrypted"},
        {"bomb by ratio",
         makeZip(
             withEntry(minimalPackageEntries(), "word/media/big.bin", QByteArray(8 << 20, '\0'))),
         strictRatio, "zip bomb"},
        {"bomb by part size",
         makeZip(
             withEntry(minimalPackageEntries(), "word/media/big.bin", QByteArray(2 << 20, 'a'))),
         small, "too large"},
        {"bomb by total size",
         makeZip(withEntry(withEntry(withEntry(minimalPackageEntries(), "a.bin", incompressible),
                                     "b.bin", incompressible),
                           "c.bin", incompressible)),
         small, "too large"},
        {"header understates size",
         understateSize(makeZip({{"word/document.xml", QByteArray(100000, 'x')}}), 10),
         {},
         "damaged"},
        {"too many parts", makeZip(manyParts), small, "too many parts"},
        {"no content types", makeZip(noContentTypes), {}, "no content types"},
        {"no main relationship",
         makeZip(withEntry(minimalPackageEntries(), "_rels/.rels", noMainRelationship)),
         {},
         "no main document part"},
        {"main part missing",
         makeZip({minimalPackageEntries()[0], minimalPackageEntries()[1]}),
         {},
         "no main document part"},
        {"spreadsheet main part",
         makeZip(withEntry(
             minimalPackageEntries(), "[Content_Types].xml",
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
             R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)")),
         {},
         "spreadsheetml"},
        {"entity expansion",
         makeZip(withEntry(minimalPackageEntries(), "[Content_Types].xml", laughs)),
         {},
         "document type declaration"},
        {"deep nesting",
         makeZip(withEntry(minimalPackageEntries(), "_rels/.rels", deep)),
         {},
         "levels deep"},
    };
}

TEST_F(PackageRead, HostileFilesFailWithAnErrorNamingTheFile) {
    // Every case writes to report.docx, so each error must name that file.
    for (const HostileCase& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.label);
        const QString path = store("report.docx", hostile.bytes);
        expectFileError([&] { Package::read(path, hostile.limits); }, "report.docx",
                        QString::fromUtf8(hostile.reason));
    }
}

TEST_F(PackageRead, RefusesZip64Archives) {
    // libzip writes the zip64 end record only when the classic one cannot count the entries.
    std::vector<ZipEntry> entries = minimalPackageEntries();
    // 65536 extra entries plus the minimal three exceed 65535, the most that the classic end
    // record's 16-bit count can hold.
    for (int i = 0; i < 0x10000; ++i)
        entries.push_back({QStringLiteral("f/%1").arg(i), {}, 0});
    const QString path = store("many.docx", makeZip(entries));
    expectFileError([&] { Package::read(path); }, "many.docx", "zip64");
}

TEST_F(PackageRead, MainPartWithADoctypeFailsWhenParsed) {
    const QString path =
        store("laughs.docx", makeZip(withEntry(minimalPackageEntries(), "word/document.xml",
                                               R"(<!DOCTYPE d [<!ENTITY a "aaaa">]><d>&a;</d>)")));
    // Reading succeeds because only parsing the part rejects the DOCTYPE. The hostile content
    // types and relationships parts above, by contrast, fail during read itself.
    const Package package = Package::read(path);
    expectFileError(
        [&] { parseXmlPart(package.part("word/document.xml"), path, "word/document.xml"); },
        "laughs.docx", "document type declaration");
}

TEST_F(PackageRead, MissingFilesAndFoldersNameTheFile) {
    expectFileError([&] { Package::read(scratch_.path("absent.docx")); }, "absent.docx",
                    "does not exist");
    // A folder with a document's name must be told apart from a missing file.
    ASSERT_TRUE(QDir().mkdir(scratch_.path("folder.docx")));
    expectFileError([&] { Package::read(scratch_.path("folder.docx")); }, "folder.docx", "folder");
}

TEST_F(PackageRead, AcceptsAPackageRightAtItsLimits) {
    // Each limit is met exactly: the three minimal parts plus edge.bin make 4, and edge.bin is
    // exactly 1 MiB, 1048576 bytes. A ratio of 1 would reject this highly compressible part, so
    // passing shows that the ratio applies only above 1 MiB and that the caps are inclusive.
    PackageLimits limits;
    limits.maxParts = 4;
    limits.maxPartBytes = 1 << 20;
    limits.maxCompressionRatio = 1;
    limits.ratioCheckedAbove = 1 << 20;
    const QString path =
        store("edge.docx", makeZip(withEntry(minimalPackageEntries(), "word/media/edge.bin",
                                             QByteArray(1 << 20, 'z'))));
    EXPECT_EQ(Package::read(path, limits).part("word/media/edge.bin").size(), 1 << 20);
}

// A blank uncompressed picture deflates about a thousandfold; below the size the ratio is
// judged at, the part and total caps already bound what it costs.
TEST_F(PackageRead, ABlankPictureIsNotTakenForAZipBomb) {
    // 24 MiB of zeros under the default limits, which must therefore admit a part of that size.
    const QByteArray blank(24 << 20, '\0');
    const QString path = store(
        "blank.docx", makeZip(withEntry(minimalPackageEntries(), "word/media/image1.bmp", blank)));
    EXPECT_EQ(Package::read(path).part("word/media/image1.bmp"), blank);
}

} // namespace
} // namespace wordproc
