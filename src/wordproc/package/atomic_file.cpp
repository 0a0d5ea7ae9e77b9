#include "open_error.h"
#include "package.h"

#include <QFileInfo>
#include <QSaveFile>

namespace wordproc {

namespace {

// Why nothing can be created at `path` when its folder is the cause; empty otherwise.
QString folderProblem(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return QStringLiteral("its folder \"%1\" does not exist").arg(folder.filePath());
    if (!folder.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(folder.filePath());
    return {};
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : path_(path) {
    if (QFileInfo(path).isDir())
        throw saveError(path, QStringLiteral("a folder of that name exists"));
    // QSaveFile writes beside the target and renames on commit; without the fallback it
    // never writes the target in place. Unbuffered, so that every failed write (a full disk)
    // is seen here: a commit does not see a write that failed inside its own flush.
    file_ = std::make_unique<QSaveFile>(path);
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString folder = folderProblem(path);
        throw saveError(path, folder.isEmpty() ? file_->errorString() : folder);
    }
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::write(QByteArrayView bytes) {
    // A short write carries no reason; writing the rest gives the one that stopped it.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file_->write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = file_->errorString();
            file_->cancelWriting();
            throw saveError(path_, reason);
        }
        done += written;
    }
}

void AtomicFile::commit() {
    if (!file_->commit())
        throw saveError(path_, file_->errorString());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace wordproc
