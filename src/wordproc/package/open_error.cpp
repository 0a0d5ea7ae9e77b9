#include "open_error.h"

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

} // namespace wordproc
