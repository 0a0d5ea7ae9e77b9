/*
 * Reads one entry of an in-memory zip archive through libzip exactly as stored, without inflating
 * it, so tests can compare the compressed bytes of parts.
 */
#include "raw_zip_entry.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace wordproc::test {

RawEntry rawEntry(const QByteArray& archiveBytes, const QString& name) {
    zip_source_t* source = zip_source_buffer_create(
        archiveBytes.constData(), static_cast<zip_uint64_t>(archiveBytes.size()), 0, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    RawEntry entry;
    zip_stat_t stat;
    // A missing archive or entry records a test failure and returns an empty entry that is not
    // marked deflated.
    if (!archive || zip_stat(archive, name.toUtf8().constData(), 0, &stat) != 0) {
        ADD_FAILURE() << "no entry " << name.toStdString();
        // Once zip_open_from_source succeeds the archive owns the source, so only one of the two
        // is freed.
        archive ? zip_discard(archive) : zip_source_free(source);
        return entry;
    }
    entry.deflated = stat.comp_method == ZIP_CM_DEFLATE;
    entry.bytes.resize(static_cast<qsizetype>(stat.comp_size));
    // ZIP_FL_COMPRESSED reads the stored bytes as they are, so comp_size is their exact length.
    zip_file_t* file = zip_fopen_index(archive, stat.index, ZIP_FL_COMPRESSED);
    EXPECT_EQ(zip_fread(file, entry.bytes.data(), stat.comp_size),
              static_cast<zip_int64_t>(stat.comp_size));
    zip_fclose(file);
    zip_discard(archive);
    return entry;
}

} // namespace wordproc::test
