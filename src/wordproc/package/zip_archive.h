#pragma once

// Zip archives through libzip: the entries of an archive held in memory, read within the
// package limits, and a deterministic archive written from named entries.

#include "package.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace wordproc {

struct ZipContents {
    std::map<QString, QByteArray> entries; // name -> bytes, folders left out
    std::map<QString, quint64> deflated;   // name -> index in the archive of deflated entries
    std::map<QString, quint64> deferred;   // deflated entries left deflated, not in `entries`
};

// The entries of `archive`, within `limits`. Deflated entries larger than `inflateUpTo` (by
// their header, up to limits.ratioCheckedAbove) are left for inflateZipEntry, but counted and
// checked against the limits like the others. Raises automation::Error naming `path` when the
// archive is damaged, encrypted, zip64 or outside `limits`.
ZipContents readZipArchive(const QByteArray& archive, const QString& path,
                           const PackageLimits& limits, qint64 inflateUpTo = -1);
// The entry at `index` of an archive readZipArchive accepted, inflated. Raises
// automation::Error naming `path` when it is damaged.
QByteArray inflateZipEntry(const QByteArray& archive, quint64 index, const QString& path);

struct ZipEntry {
    QString name;
    const QByteArray* bytes = nullptr;
    // The index of the same bytes, deflated, in the archive written from; none when the
    // entry must be deflated here.
    std::optional<quint64> deflatedAt = {};
};

// A deflated archive holding the entries in the order given, every entry stamped with the
// same time so equal packages give equal bytes. An entry found deflated in `source` (read
// earlier with readZipArchive; may be null) is copied from there as it is, without deflating
// it again; an entry that would deflate beyond what `limits` let a reader accept is stored.
// Raises automation::Error naming `path`.
QByteArray writeZipArchive(const std::vector<ZipEntry>& entries, const QByteArray* source,
                           const QString& path, const PackageLimits& limits = {});

} // namespace wordproc
