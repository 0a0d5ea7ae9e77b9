/*
 * Implements the shared test helpers: file reading and writing that record gtest failures, zip
 * archives built and listed in memory through libzip, a fixed minimal package, and the check on a
 * raised file error. makeZip writes into a memory buffer that it keeps past closing, and
 * storedEntries reads an archive straight from the caller's bytes. ScratchFolder::entries lists
 * hidden files too, so tests can see that no temporary was left.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <ctime>
#include <zip.h>

namespace wordproc::test {

QString dataPath(const QString& name) {
    return QStringLiteral(VANDREL_TEST_DATA "/") + name;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A failed open only records a failure; readAll then returns empty bytes and the test goes on.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT here returns from this helper only; the calling test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray makeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer starts empty; ZIP_TRUNCATE makes the archive write a new zip into it.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's reference to its source, so this extra reference keeps the
    // written bytes alive to be read back below.
    zip_source_keep(buffer);
    for (const ZipEntry& entry : entries) {
        // The entry's bytes are not copied (free flag 0) and are read only at zip_close, so
        // `entries` must outlive the close, as it does here.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.constData(),
                                               static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        // Level 0 stores the entry; any other level deflates at that level.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.compressionLevel == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(entry.compressionLevel));
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(buffer);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    // The whole archive is read in one call of its stat size.
    zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    // Releases the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return bytes;
}

std::vector<StoredEntry> storedEntries(const QByteArray& archiveBytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place; they must stay alive until zip_discard.
    zip_source_t* source = zip_source_buffer_create(
        archiveBytes.constData(), static_cast<zip_uint64_t>(archiveBytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    std::vector<StoredEntry> entries;
    // On a failed open the source is still the caller's to free; on success the archive owns it
    // and zip_discard frees it.
    if (!archive) {
        ADD_FAILURE() << "not a zip archive";
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // tm_year counts from 1900, so adding 1900 gives the calendar year the package test
        // compares with 1980.
        const std::tm* local = std::localtime(&stat.mtime);
        entries.push_back({QString::fromUtf8(stat.name), local->tm_year + 1900});
    }
    zip_discard(archive);
    return entries;
}

// Content types, root relationships pointing at word/document.xml, and a document with one "Hello"
// paragraph; each uses the default compression level 6.
std::vector<ZipEntry> minimalPackageEntries() {
    return {
        {QStringLiteral("[Content_Types].xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
         R"(</Types>)"},
        {QStringLiteral("_rels/.rels"),
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
         R"(</Relationships>)"},
        {QStringLiteral("word/document.xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
         R"(<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>)"},
    };
}

// Only automation::Error is caught: any other exception escapes to the test, and no exception at
// all records a failure.
void expectFileError(const std::function<void()>& action, const QString& fileName,
                     const QString& reasonPart) {
    try {
        action();
        ADD_FAILURE() << "no error was raised";
    } catch (const automation::Error& error) {
        // Error number 5 is the one every file error here must carry.
        EXPECT_EQ(error.number(), 5);
        // The file name must appear inside double quotes; the reason is matched ignoring case.
        EXPECT_TRUE(error.description().contains(u'"' + fileName + u'"'))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(reasonPart, Qt::CaseInsensitive))
            << error.description().toStdString() << " lacks " << reasonPart.toStdString();
    }
}

QStringList ScratchFolder::entries() const {
    // NoDotAndDotDot leaves out "." and "..", so an untouched folder lists nothing.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace wordproc::test
