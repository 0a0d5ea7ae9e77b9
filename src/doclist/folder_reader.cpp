/*
 * Lists one folder through opendir and readdir on its native bytes, keeps each name both decoded
 * and as stored, and sorts the result so that callers see a fixed order. Failures to open or read
 * are turned from errno into the numbered errors of folder_reader.h. The unique_ptr deleter closes
 * the directory handle on every exit, throws included.
 */
#include "folder_reader.h"

#include "automation/error.h"
#include "filename/native_name.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace doclist {

namespace {

automation::Error listingError(const QString& folder, int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return automation::Error(PermissionDenied,
                                 QStringLiteral("Permission denied: %1").arg(folder));
    case ENOENT:
    case ENOTDIR:
        return automation::Error(PathNotFound, QStringLiteral("Path not found: %1").arg(folder));
    default:
        return automation::Error(PathFileAccessError,
                                 QStringLiteral("Path/File access error: %1 (%2)")
                                     .arg(folder, QString::fromLocal8Bit(strerror(error))));
    }
}

// Case-insensitive order comes first and the stored bytes break ties, so "A.doc" sorts before
// "a.doc" and the order is the same each time.
bool byName(const FolderEntry& a, const FolderEntry& b) {
    if (const int order = a.name.compare(b.name, Qt::CaseInsensitive))
        return order < 0;
    return a.native < b.native;
}

} // namespace

std::vector<FolderEntry> readFolder(const QString& folder) {
    // A NUL cannot pass to opendir, so such a path is reported as missing.
    if (folder.contains(QChar(u'\0')))
        throw listingError(folder, ENOENT);
    const QByteArray native = filename::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(native.constData()), closedir);
    if (!dir)
        throw listingError(folder, errno);
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure; clearing errno before the call
        // tells the two apart.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw listingError(folder, errno);
            break;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // DT_UNKNOWN comes from file systems that do not report the kind, and links may lead to
        // folders, so both are kept for the caller to check with stat.
        const bool maybeFolder =
            entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        entries.push_back({filename::decodeName(name), name, maybeFolder});
    }
    std::sort(entries.begin(), entries.end(), byName);
    return entries;
}

} // namespace doclist
