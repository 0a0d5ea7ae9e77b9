#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace doclist {

// One entry of a folder as the file system lists it.
struct FolderEntry {
    QString name;      // decoded without loss (filename::decodeName)
    QByteArray native; // the name as stored
    bool maybeFolder;  // a folder, a link or of unknown kind: worth asking
};

// The entries of a folder except "." and "..", by name (letter case ignored first). Raises
// 70 when access is denied, 76 when the folder is missing, 75 on other failures.
std::vector<FolderEntry> readFolder(const QString& folder);

// Numbers of the errors a folder listing raises.
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;

} // namespace doclist
