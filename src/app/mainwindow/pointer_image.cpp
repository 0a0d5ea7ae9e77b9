/*
 * Loads an icon or cursor file into a pointer. It checks the size, then the file header, before
 * handing the bytes to Qt's ICO reader. Each failure raises the invalid-picture error, naming the
 * file and the reason.
 */
#include "pointer_image.h"

#include "automation/error.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace app {

namespace {

constexpr int IconFile = 1;
constexpr int CursorFile = 2;
constexpr qsizetype DirectorySize = 6;
constexpr qsizetype EntrySize = 16;
constexpr qint64 LargestFile = 4 * 1024 * 1024;

[[noreturn]] void invalid(const QString& path, const QString& reason) {
    throw automation::Error(InvalidPicture,
                            QStringLiteral("Invalid picture: %1 (%2)").arg(path, reason));
}

quint16 word(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

} // namespace

QCursor LoadPointerImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        invalid(path, file.errorString());
    // The size limit is checked before readAll, so a huge file is never read into memory.
    if (file.size() > LargestFile)
        invalid(path, QStringLiteral("the file is too large for a pointer image"));
    const QByteArray bytes = file.readAll();
    // Requires a full directory and first entry, a zero reserved word, an icon or cursor type, and
    // at least one image.
    if (bytes.size() < DirectorySize + EntrySize || word(bytes, 0) != 0 ||
        (word(bytes, 2) != IconFile && word(bytes, 2) != CursorFile) || word(bytes, 4) == 0)
        invalid(path, QStringLiteral("not an icon or cursor file"));
    const QImage image = QImage::fromData(bytes, "ICO");
    if (image.isNull())
        invalid(path, QStringLiteral("the image cannot be read"));
    if (word(bytes, 2) == IconFile)
        return QCursor(QPixmap::fromImage(image));
    // A cursor file's first entry keeps the hotspot where an icon keeps planes and bit count.
    const int hotX = qBound(0, int(word(bytes, DirectorySize + 4)), image.width() - 1);
    const int hotY = qBound(0, int(word(bytes, DirectorySize + 6)), image.height() - 1);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace app
