/*
 * Builds the open-file result string. One file gives its full path. Several give the first file's
 * folder, then each file's name after a NUL. Nothing chosen gives "".
 */
#include "dialogs.h"

#include "automation/error.h"

#include <QFileInfo>

namespace platform {

namespace {

QString folderOf(const QString& path) {
    const QString folder = QFileInfo(path).path();
    return folder;
}

} // namespace

QString openFilesResult(const QStringList& chosenPaths, int maxLength) {
    QString result;
    if (chosenPaths.size() == 1) {
        result = chosenPaths.front();
    } else if (chosenPaths.size() > 1) {
        result = folderOf(chosenPaths.front());
        // For /d/a.txt and /d/b.txt the result is "/d", NUL, "a.txt", NUL, "b.txt"; only the first
        // path's folder is used.
        for (const QString& path : chosenPaths)
            result += QChar(u'\0') + QFileInfo(path).fileName();
    }
    // The length checked includes the NUL separators.
    if (result.size() > maxLength)
        throw automation::Error(BufferTooSmall,
                                QStringLiteral("The file name buffer is too small to hold the "
                                               "selected file names."));
    return result;
}

} // namespace platform
