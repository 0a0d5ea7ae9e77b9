#include "open_error.h"
#include "package.h"

#include <QFileInfo>
#include <QSaveFile>

namespace wordproc {

AtomicFile::AtomicFile(const QString& path) : path_(path) {
    if (QFileInfo(path).isDir())
        throw saveError(path, QStringLiteral("a folder of that name exists"));
    // QSaveFile writes beside the target and renames on commit; without the fallback it
    // never writes the target in place.
    file_ = std::make_unique<QSaveFile>(path);
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly))
        throw saveError(path, file_->errorString());
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::write(QByteArrayView bytes) {
    if (file_->write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file_->errorString();
        file_->cancelWriting();
        throw saveError(path_, reason);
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
