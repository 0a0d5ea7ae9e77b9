/*
 * File system helpers over POSIX calls, with names converted by encodeName and decodeName. They
 * give the current folder, absolute paths, existence and folder tests, recursive folder creation
 * and the chain a symbolic link leads through.
 */
#include "native_files.h"

#include "native_name.h"

#include <QDir>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace filename {

namespace {

// As many links as the system follows before it gives up on a path.
constexpr int MostLinks = 40;

// lstat tests the link itself, not what it points to.
bool isLink(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// An empty path or one holding a NUL character counts as absent without calling stat, since a NUL
// would cut the encoded name short.
bool statOf(const QString& path, struct stat& status) {
    return !path.isEmpty() && !path.contains(QChar(u'\0')) &&
           ::stat(encodeName(path).constData(), &status) == 0;
}

} // namespace

QString currentFolder() {
    QByteArray buffer(4096, Qt::Uninitialized);
    // getcwd fails with ERANGE while the buffer is too small, so the size doubles (4096, 8192,
    // ...) until the name fits; any other error falls back to Qt's current path.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    return decodeName(buffer.constData());
}

QString absolutePath(const QString& path) {
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    // cleanPath resolves ".." by text alone, without following links.
    return QDir::cleanPath(currentFolder() + u'/' + path);
}

bool exists(const QString& path) {
    struct stat status {};
    return statOf(path, status);
}

bool isFolder(const QString& path) {
    struct stat status {};
    return statOf(path, status) && S_ISDIR(status.st_mode);
}

bool isWritableFolder(const QString& path) {
    return isFolder(path) && ::access(encodeName(path).constData(), W_OK | X_OK) == 0;
}

bool makeFolders(const QString& path) {
    if (isFolder(path))
        return true;
    const QString clean = QDir::cleanPath(path);
    // Parents are made first, and their results are ignored: "/a/b/c" makes "/a", then "/a/b",
    // then "/a/b/c".
    if (const qsizetype slash = clean.lastIndexOf(u'/'); slash > 0)
        makeFolders(clean.first(slash));
    // A failing mkdir still succeeds when the folder is there.
    return ::mkdir(encodeName(clean).constData(), 0777) == 0 || isFolder(clean);
}

QStringList linkChain(const QString& path) {
    QStringList places;
    QByteArray at = encodeName(path);
    while (isLink(at)) {
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(at.constData(), target.data(), target.size());
        if (length <= 0 || length >= target.size() || places.size() == MostLinks)
            return {};
        target.truncate(length);
        const qsizetype slash = at.lastIndexOf('/');
        // A relative target is taken from the link's own folder: link "/x/l" with target "y" leads
        // to "/x/y".
        at = target.startsWith('/') || slash < 0 ? target : at.first(slash + 1) + target;
        places << decodeName(at);
    }
    return places;
}

} // namespace filename
