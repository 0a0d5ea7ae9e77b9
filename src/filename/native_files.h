#pragma once

// The few file-system questions whose Qt forms decode or encode names with loss, asked with
// the exact bytes of the name instead.

#include <QString>
#include <QStringList>

namespace filename {

// The current folder, decoded without loss.
QString currentFolder();

// The path made absolute against the current folder and cleaned ("." and ".." resolved as
// text, separators collapsed), as QFileInfo::absoluteFilePath does, without loss.
QString absolutePath(const QString& path);

// True when something exists at the path (links followed).
bool exists(const QString& path);

// True when the path is a folder (links followed).
bool isFolder(const QString& path);

// True when the path is a folder this process may create files in.
bool isWritableFolder(const QString& path);

// Creates the folder and any missing parents; true when the folder exists afterwards.
bool makeFolders(const QString& path);

// The places a chain of symbolic links at the path leads through, in order, the last one
// included; empty when the path is no link. A chain longer than the system follows (a loop)
// or a link that cannot be read gives nothing, as if the path were no link.
QStringList linkChain(const QString& path);

} // namespace filename
