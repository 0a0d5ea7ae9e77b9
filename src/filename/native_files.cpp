#include "native_files.h"

#include "native_name.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace filename {

namespace {

bool statOf(const QString& path, struct stat& status) {
    return !path.isEmpty() && !path.contains(QChar(u'\0')) &&
           ::stat(encodeName(path).constData(), &status) == 0;
}

} // namespace

QString currentFolder() {
    QByteArray buffer(4096, Qt::Uninitialized);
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
    if (const qsizetype slash = clean.lastIndexOf(u'/'); slash > 0)
        makeFolders(clean.first(slash));
    return ::mkdir(encodeName(clean).constData(), 0777) == 0 || isFolder(clean);
}

} // namespace filename
