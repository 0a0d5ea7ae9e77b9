#include "open_error.h"
#include "package.h"

#include <QFileInfo>
#include <QSaveFile>

namespace wordproc {

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir())
        throw saveError(path, QStringLiteral("a folder of that name exists"));
    // QSaveFile writes beside the target and renames on commit; without the fallback it
    // never writes the target in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw saveError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw saveError(path, reason);
    }
    if (!file.commit())
        throw saveError(path, file.errorString());
}

} // namespace wordproc
