/*
 * Works out where a save may go. A path keeps its place when its folder is writable; otherwise its
 * file name moves to the documents folder, or to the home folder when that is missing or
 * unwritable.
 */
#include "save_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace wordproc::window {

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && filename::isWritableFolder(documents) ? documents
                                                                         : QDir::homePath();
}

QString SaveFolders::writablePlaceFor(const QString& path) const {
    const QFileInfo place(filename::absolutePath(path));
    // The folder is judged from the absolute form of the path, but a writable answer returns the
    // path exactly as given.
    return writable(place.path()) ? path : QDir(documents()).filePath(place.fileName());
}

} // namespace wordproc::window
