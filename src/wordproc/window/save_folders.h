#pragma once

#include "filename/native_files.h"

#include <QString>
#include <functional>

namespace wordproc::window {

// The user's documents folder, else the home folder when there is none.
QString documentsFolder();

// Where Save As may propose to write. Tests answer these questions for themselves: they run
// as root, for whom every folder is writable.
struct SaveFolders {
    std::function<bool(const QString& folder)> writable = filename::isWritableFolder;
    std::function<QString()> documents = documentsFolder;

    // The path when its folder is writable, else the same name in the documents folder (an
    // installed sample's folder belongs to the system).
    QString writablePlaceFor(const QString& path) const;
};

} // namespace wordproc::window
