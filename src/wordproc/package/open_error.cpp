#include "open_error.h"

#include "filename/native_name.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wordproc {

namespace {

QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

automation::Error fileError(const QString& verb, const QString& name, const QString& reason) {
    return {packageErrorNumber, QStringLiteral("Cannot %1 \"%2\": %3.").arg(verb, name, reason)};
}

} // namespace

automation::Error openError(const QString& path, const QString& reason) {
    return fileError(QStringLiteral("open"), displayName(path), reason);
}

automation::Error saveError(const QString& path, const QString& reason) {
    // The whole path: the name alone is often the input's too, and a save fails for the folder.
    return fileError(QStringLiteral("save"), path, reason);
}

QString notWordDocument(const QString& detail) {
    return QStringLiteral("the file is not a valid Word document (%1)").arg(detail);
}

QByteArray readFileWithin(const QString& path, qint64 maxBytes) {
    const QString tooLarge =
        QStringLiteral("the file is too large (larger than %1 MiB)").arg(maxBytes >> 20);
    const auto unreadable = [&](const QString& reason) {
        return openError(path, QStringLiteral("the file cannot be read (%1)").arg(reason));
    };
    // Opened without blocking, so a pipe without a writer cannot hang us before the check
    // that refuses it; the checks then look at what was opened, not at the name again.
    const int descriptor =
        ::open(filename::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT)
            throw openError(path, QStringLiteral("the file does not exist"));
        throw unreadable(QString::fromLocal8Bit(std::strerror(error)));
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw unreadable(file.errorString());
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(status.st_mode))
        throw openError(path, QStringLiteral("it is a folder, not a file"));
    if (!S_ISREG(status.st_mode))
        throw openError(path, QStringLiteral("it is not a regular file (a device, pipe or "
                                             "socket cannot be opened)"));
    if (status.st_size > maxBytes)
        throw openError(path, tooLarge);
    // Only what the file holds is reserved; one byte more tells a file that grew meanwhile.
    QByteArray bytes(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
            break;
        filled += got;
    }
    char extra = 0;
    if (filled != bytes.size() || file.read(&extra, 1) != 0) {
        if (file.error() != QFileDevice::NoError)
            throw unreadable(file.errorString());
        throw unreadable(QStringLiteral("it changed while it was read"));
    }
    return bytes;
}

} // namespace wordproc
