#pragma once

#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QString>
#include <QStringList>

namespace doclist {

// What a folder scan needs from the program: where its failures are reported (the error
// report with the scan's own location tag) and the message loop it yields to.
struct ScanContext {
    platform::Dialogs& dialogs;
    platform::MessageLoop& loop;
};

// Extends `list` (folder paths, each ending in the separator) by every folder below its
// entries, breadth first: each level in the order of its parents, and within one parent by
// name. A listed folder that cannot be read (access denied, vanished) drops out silently;
// names with control characters or "?", names and paths of 260 characters or more, and a
// folder already collected in this scan (the same device and inode, for instance through a
// symbolic link loop) are not followed. An entry that is not a folder stays unchanged.
// With recurse false only the folders directly below the listed ones are added.
void GetSubDirectories2016(QStringList& list, bool recurse, const ScanContext& context);

// The names (without folder) of the openable files in `folder` that match the wildcard
// `pattern` ("*" any run, "?" any one character, letter case ignored, "*.*" every name,
// also one without a dot), hidden files included, sorted by name. Empty when nothing
// qualifies or the folder is missing or unreadable; raises when listing fails otherwise.
QStringList GetFolderFiles(const QString& folder, const QString& pattern);

// Whether a file name matches a wildcard pattern as GetFolderFiles matches it.
bool MatchesPattern(const QString& name, const QString& pattern);

// The chosen folder's path ("" when cancelled), without a trailing separator unless it is
// the root. Failures reach the caller.
QString BrowseForFolder(platform::Dialogs& dialogs, const QString& title,
                        const QString& startFolder);

} // namespace doclist
