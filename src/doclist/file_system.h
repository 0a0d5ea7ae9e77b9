#pragma once

#include <QString>
#include <QStringList>

// The file-system questions of the intake flows, answered the way the program's rules expect.
namespace doclist {

// Bits of the attribute word of a path.
namespace attribute {
inline constexpr int ReadOnly = 1; // the owner cannot write
inline constexpr int Hidden = 2;   // the name starts with "."
inline constexpr int System = 4;   // never set here
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;        // every regular file
inline constexpr int ReparsePoint = 1024; // a symbolic link
} // namespace attribute

// The attribute word of a path; raises (53 "File not found", 70, 75) when it cannot be read.
int FileAttributes(const QString& path);

// True when the file system reports the path's modification time: an existing file or
// folder. Never raises; false for "" and for malformed paths.
bool PathExists(const QString& path);

// True when the path is a folder (directory bit set). Never raises; false when the
// attributes cannot be read.
bool IsFolder(const QString& path);

// True for a regular file that can be opened for reading. Never raises; false for folders,
// missing paths, dangling links and special files.
bool IsOpenableFile(const QString& path);

// True for a path made of separators only: the root folder.
bool IsRootFolder(const QString& path);

// True when the name holds a character the scan does not follow: a control character
// (below 32 or 127 to 159) or "?". A byte that is not UTF-8 is none of these: such a name
// is read and followed as it is stored. The empty name gives false.
bool HasBadCharacters(const QString& name);

} // namespace doclist
