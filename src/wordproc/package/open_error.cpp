#include "open_error.h"

#include <QFile>
#include <QFileInfo>

namespace wordproc {

namespace {

QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

automation::Error fileError(const QString& verb, const QString& path, const QString& reason) {
    return {packageErrorNumber,
            QStringLiteral("Cannot %1 \"%2\": %3.").arg(verb, displayName(path), reason)};
}

} // namespace

automation::Error openError(const QString& path, const QString& reason) {
    return fileError(QStringLiteral("open"), path, reason);
}

automation::Error saveError(const QString& path, const QString& reason) {
    return fileError(QStringLiteral("save"), path, reason);
}

QString notWordDocument(const QString& detail) {
    return QStringLiteral("the file is not a valid Word document (%1)").arg(detail);
}

QByteArray readFileWithin(const QString& path, qint64 maxBytes) {
    const QString tooLarge =
        QStringLiteral("the file is too large (larger than %1 MiB)").arg(maxBytes >> 20);
    const QFileInfo info(path);
    if (!info.exists())
        throw openError(path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        throw openError(path, QStringLiteral("it is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path,
                        QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    if (file.size() > maxBytes)
        throw openError(path, tooLarge);
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw openError(path,
                        QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    if (bytes.size() > maxBytes)
        throw openError(path, tooLarge);
    return bytes;
}

} // namespace wordproc
