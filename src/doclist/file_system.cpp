/*
 * Answers the intake's file-system questions with POSIX calls on the path's native bytes
 * (filename::encodeName), turning errno into the numbered automation errors that the flows expect.
 * FileAttributes builds the attribute word from lstat and then stat. IsFolder wraps it without
 * raising, while PathExists and IsOpenableFile call stat themselves.
 */
#include "file_system.h"

#include "automation/error.h"
#include "filename/native_name.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doclist {

namespace {

constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;

// The path as the file system takes it; false when it cannot name a file (holds NUL).
bool nativePath(const QString& path, QByteArray& native) {
    // An empty path or one holding NUL cannot reach the C calls intact, so it is treated as
    // missing.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    native = filename::encodeName(path);
    return true;
}

// Without trailing separators, so that a link to a folder is seen as the link; the root
// stays the root.
QByteArray withoutTrailingSeparators(QByteArray native) {
    // "/a/b//" becomes "/a/b" and "///" becomes "/".
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    return native;
}

bool isHiddenName(const QByteArray& native) {
    // Without a separator lastIndexOf gives -1, so the whole name is tested; "/home/.x" is hidden,
    // while "." and ".." are not.
    const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
    return name.startsWith('.') && name != "." && name != "..";
}

automation::Error attributeError(const QString& path, int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return automation::Error(FileNotFound, QStringLiteral("File not found: %1").arg(path));
    case EACCES:
    case EPERM:
        return automation::Error(PermissionDenied,
                                 QStringLiteral("Permission denied: %1").arg(path));
    default:
        return automation::Error(PathFileAccessError,
                                 QStringLiteral("Path/File access error: %1 (%2)")
                                     .arg(path, QString::fromLocal8Bit(strerror(error))));
    }
}

} // namespace

int FileAttributes(const QString& path) {
    QByteArray native;
    if (!nativePath(path, native))
        throw attributeError(path, ENOENT);
    native = withoutTrailingSeparators(native);
    // lstat comes first so that a link is seen as a link; the stat that follows gives the target's
    // kind.
    struct stat link {};
    if (lstat(native.constData(), &link) != 0)
        throw attributeError(path, errno);
    int word = 0;
    struct stat target = link;
    if (S_ISLNK(link.st_mode)) {
        word |= attribute::ReparsePoint;
        if (stat(native.constData(), &target) != 0)
            target = link; // a dangling link: only the link itself is there
    }
    // A dangling link keeps the link's own mode and gets neither Directory nor Archive; a writable
    // regular file ".notes" gives Hidden plus Archive.
    if (S_ISDIR(target.st_mode))
        word |= attribute::Directory;
    else if (S_ISREG(target.st_mode))
        word |= attribute::Archive;
    if (isHiddenName(native))
        word |= attribute::Hidden;
    // Only the owner's write bit is checked, not whether this process may write; a dangling link
    // never gets ReadOnly.
    if (!S_ISLNK(target.st_mode) && !(target.st_mode & S_IWUSR))
        word |= attribute::ReadOnly;
    return word;
}

bool PathExists(const QString& path) {
    QByteArray native;
    struct stat status {};
    // stat follows links, so a dangling link counts as missing.
    return nativePath(path, native) && stat(native.constData(), &status) == 0;
}

bool IsFolder(const QString& path) {
    try {
        // The directory bit comes from the link target, so a link to a folder counts as a folder.
        return FileAttributes(path) & attribute::Directory;
    } catch (const automation::Error&) {
        return false;
    }
}

bool IsOpenableFile(const QString& path) {
    QByteArray native;
    struct stat status {};
    // Checked before opening, so that a pipe or a device is never opened.
    if (!nativePath(path, native) || stat(native.constData(), &status) != 0 ||
        !S_ISREG(status.st_mode))
        return false;
    // Opened non-blocking and without taking a controlling terminal in case the path was swapped
    // for a special file after stat; fstat on the open handle confirms that it is still regular.
    const int handle = open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool regular = fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
    close(handle);
    return regular;
}

bool IsRootFolder(const QString& path) {
    // "/" and "//" are roots; "" is not.
    return !path.isEmpty() &&
           std::all_of(path.begin(), path.end(), [](QChar c) { return c == u'/'; });
}

bool HasBadCharacters(const QString& name) {
    for (const char32_t code : name.toUcs4())
        if (code < 32 || (code >= 127 && code <= 159) || code == U'?')
            return true;
    return false;
}

} // namespace doclist
