#pragma once

// Zip archives through libzip: the entries of an archive held in memory, read within the
// package limits, and a deterministic archive written from named entries.

#include "package.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace wordproc {

// The entries (name -> bytes) of `archive`, folders left out. Raises automation::Error
// naming `path` when the archive is damaged, encrypted, zip64 or outside `limits`.
std::map<QString, QByteArray> readZipArchive(const QByteArray& archive, const QString& path,
                                             const PackageLimits& limits);
// A deflated archive holding the entries in the order given, every entry stamped with the
// same time so equal packages give equal bytes; an entry that would deflate beyond what
// `limits` let a reader accept is stored. Raises automation::Error naming `path`.
QByteArray writeZipArchive(const std::vector<std::pair<QString, const QByteArray*>>& entries,
                           const QString& path, const PackageLimits& limits = {});

} // namespace wordproc
