#include "zip_archive.h"

#include "open_error.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <zip.h>

namespace wordproc {

namespace {

constexpr qint64 readChunk = 64 * 1024;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MiB").arg(bytes >> 20);
}

automation::Error damaged(const QString& path) {
    return openError(path, notWordDocument(QStringLiteral("damaged zip archive")));
}

// ---------------------------------------------------------------- reading

// libzip reads zip64 archives without telling; their end record is found by its signature
// just before the classic end record.
bool isZip64(const QByteArray& archive) {
    static const QByteArray endRecord("PK\x05\x06", 4);
    static const QByteArray zip64Locator("PK\x06\x07", 4);
    const qsizetype end = archive.lastIndexOf(endRecord);
    return end >= 20 && archive.mid(end - 20, 4) == zip64Locator;
}

ArchivePtr openArchive(const QByteArray& bytes, const QString& path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (archive)
        return ArchivePtr(archive);
    if (source)
        zip_source_free(source);
    if (code == ZIP_ER_NOZIP)
        throw openError(path, notWordDocument(QStringLiteral("not a zip archive")));
    if (code == ZIP_ER_MEMORY)
        throw openError(path, QStringLiteral("there is not enough memory"));
    throw damaged(path);
}

bool expandsLikeABomb(const zip_stat_t& stat, const PackageLimits& limits) {
    const zip_uint64_t compressed = std::max<zip_uint64_t>(stat.comp_size, 1);
    return static_cast<qint64>(stat.size) > limits.ratioCheckedAbove &&
           stat.size / compressed > static_cast<zip_uint64_t>(limits.maxCompressionRatio);
}

void checkEntry(const zip_stat_t& stat, const QString& name, const QString& path,
                const PackageLimits& limits) {
    if (stat.encryption_method != ZIP_EM_NONE)
        throw openError(path, QStringLiteral("the file is encrypted (part \"%1\")").arg(name));
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        throw openError(
            path,
            notWordDocument(QStringLiteral("unsupported compression in part \"%1\"").arg(name)));
    if (stat.size > static_cast<zip_uint64_t>(limits.maxPartBytes))
        throw openError(path,
                        QStringLiteral("the file is too large (part \"%1\" is larger than %2)")
                            .arg(name, megabytes(limits.maxPartBytes)));
    if (expandsLikeABomb(stat, limits))
        throw openError(path, QStringLiteral("the file is not a valid Word document (part \"%1\" "
                                             "expands more than %2 times, like a zip bomb)")
                                  .arg(name)
                                  .arg(limits.maxCompressionRatio));
}

automation::Error tooLargeInTotal(const QString& path, const PackageLimits& limits) {
    return openError(path, QStringLiteral("the file is too large (its parts hold more than %1)")
                               .arg(megabytes(limits.maxTotalBytes)));
}

// Inflates in chunks and stops as soon as the data outgrows what the header promised, so a
// lying header cannot make us allocate more than the limits allow.
QByteArray inflateEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                        const QString& path) {
    FilePtr file(zip_fopen_index(archive, index, 0));
    if (!file)
        throw damaged(path);
    const auto expected = static_cast<qint64>(stat.size);
    QByteArray bytes(expected, Qt::Uninitialized);
    qint64 filled = 0;
    char overflow = 0;
    while (true) {
        const qint64 room = expected - filled;
        char* into = room > 0 ? bytes.data() + filled : &overflow;
        const zip_int64_t got = zip_fread(
            file.get(), into, static_cast<zip_uint64_t>(room > 0 ? std::min(room, readChunk) : 1));
        if (got < 0)
            throw damaged(path);
        if (got == 0)
            break;
        if (room <= 0)
            throw damaged(path);
        filled += got;
    }
    if (filled != expected)
        throw damaged(path);
    return bytes;
}

// ---------------------------------------------------------------- writing

// One fixed local time, so archives do not depend on when they were written.
time_t fixedStamp() {
    std::tm stamp{};
    stamp.tm_year = 80;
    stamp.tm_mday = 1;
    stamp.tm_isdst = -1;
    return std::mktime(&stamp);
}

QByteArray takeBuffer(zip_source_t* buffer) {
    zip_stat_t stat;
    if (zip_source_open(buffer) < 0)
        return {};
    QByteArray bytes;
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        bytes.resize(static_cast<qsizetype>(stat.size));
        if (zip_source_read(buffer, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
    }
    zip_source_close(buffer);
    return bytes;
}

automation::Error buildFailed(const QString& path) {
    return saveError(path, QStringLiteral("the package could not be built"));
}

// The archive written from, open for copying its entries; none without one.
ArchivePtr openSource(const QByteArray* source, const QString& path) {
    if (!source)
        return nullptr;
    try {
        return openArchive(*source, path);
    } catch (const automation::Error&) {
        // It was read once: only memory can be missing now.
        throw buildFailed(path);
    }
}

// The entry's data: its deflated bytes in `from` as they are, or its bytes to deflate.
zip_source_t* entrySource(zip_t* archive, zip_t* from, const ZipEntry& entry, bool copy) {
    if (copy)
        return zip_source_zip(archive, from, *entry.deflatedAt, ZIP_FL_COMPRESSED, 0, -1);
    return zip_source_buffer(archive, entry.bytes->constData(),
                             static_cast<zip_uint64_t>(entry.bytes->size()), 0);
}

// The archive with every entry deflated (or copied deflated) but those named in `stored`.
QByteArray buildArchive(const std::vector<ZipEntry>& entries, const QByteArray* source,
                        const QString& path, const std::set<QString>& stored) {
    // Entries copied from the source read it when the archive is closed: it outlives that.
    const ArchivePtr from = openSource(source, path);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        throw buildFailed(path);
    }
    // The buffer outlives the archive: the written bytes are read from it after closing.
    zip_source_keep(buffer);
    const time_t stamp = fixedStamp();
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        const bool store = stored.contains(entry.name);
        const bool copy = from && entry.deflatedAt && !store;
        zip_source_t* data = entrySource(archive, from.get(), entry, copy);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8)
                 : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            ok = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // A copied entry keeps its compression (asking for any would inflate it again). The
        // fastest level for the rest: markup compresses well at any level, and saving a long
        // document should cost about what reading it does.
        ok = (copy || (store ? zip_set_file_compression(archive, at, ZIP_CM_STORE, 0)
                             : zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 1)) == 0) &&
             zip_file_set_mtime(archive, at, stamp, 0) == 0;
        if (!ok)
            break;
    }
    if (!ok || zip_close(archive) < 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw buildFailed(path);
    }
    QByteArray result = takeBuffer(buffer);
    zip_source_free(buffer);
    if (result.isEmpty())
        throw buildFailed(path);
    return result;
}

// The entries a reader with these limits would refuse for their compression ratio.
std::set<QString> bombLikeEntries(const QByteArray& archiveBytes, const QString& path,
                                  const PackageLimits& limits) {
    std::set<QString> names;
    const ArchivePtr archive = openArchive(archiveBytes, path);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
            stat.name && expandsLikeABomb(stat, limits))
            names.insert(QString::fromUtf8(stat.name));
    }
    return names;
}

} // namespace

ZipContents readZipArchive(const QByteArray& archiveBytes, const QString& path,
                           const PackageLimits& limits, qint64 inflateUpTo) {
    if (isZip64(archiveBytes))
        throw openError(path, notWordDocument(QStringLiteral("zip64 archives are not supported")));
    const ArchivePtr archive = openArchive(archiveBytes, path);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        throw damaged(path);
    if (count > limits.maxParts)
        throw openError(
            path,
            QStringLiteral("the file has too many parts (more than %1)").arg(limits.maxParts));
    ZipContents contents;
    qint64 total = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), index, 0, &stat) < 0 || !stat.name)
            throw damaged(path);
        const QString name = QString::fromUtf8(stat.name);
        if (name.isEmpty() || name.endsWith(u'/'))
            continue;
        checkEntry(stat, name, path, limits);
        total += static_cast<qint64>(stat.size);
        if (total > limits.maxTotalBytes)
            throw tooLargeInTotal(path, limits);
        const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
        if (contents.entries.contains(name) || contents.deferred.contains(name))
            throw damaged(path);
        if (deflated)
            contents.deflated.emplace(name, index);
        // Above the checked ratio a save may have to store the part: its bytes are needed.
        const auto size = static_cast<qint64>(stat.size);
        if (deflated && inflateUpTo >= 0 && size > inflateUpTo && size <= limits.ratioCheckedAbove)
            contents.deferred.emplace(name, index);
        else
            contents.entries.emplace(name, inflateEntry(archive.get(), index, stat, path));
    }
    return contents;
}

QByteArray inflateZipEntry(const QByteArray& archiveBytes, quint64 index, const QString& path) {
    const ArchivePtr archive = openArchive(archiveBytes, path);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) < 0)
        throw damaged(path);
    return inflateEntry(archive.get(), index, stat, path);
}

QByteArray writeZipArchive(const std::vector<ZipEntry>& entries, const QByteArray* source,
                           const QString& path, const PackageLimits& limits) {
    const QByteArray archive = buildArchive(entries, source, path, {});
    const bool mayLookLikeABomb = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
        return e.bytes->size() > limits.ratioCheckedAbove;
    });
    if (!mayLookLikeABomb)
        return archive;
    // What we write we must be able to read back: a part that deflates beyond the ratio the
    // reader allows is stored instead.
    const std::set<QString> tooCompressible = bombLikeEntries(archive, path, limits);
    return tooCompressible.empty() ? archive : buildArchive(entries, source, path, tooCompressible);
}

} // namespace wordproc
