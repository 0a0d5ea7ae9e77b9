#pragma once

#include <QChar>
#include <QString>

namespace doclist {

// The separator of the paths the program builds and lists.
inline constexpr QChar PathSeparator = u'/';

// The longest path or name the folder scan follows is one character shorter than this.
inline constexpr int PathLengthBound = 260;

// Collapses the doubled separators of a path built as folder + separator + name: one pass,
// each pair becomes one separator. With "\" a leading run of separators becomes exactly two
// (a network path); with "/" it becomes one (the root), since there are no network paths.
// The empty text gives the empty text.
QString FixBackslashes(const QString& path, QChar separator = PathSeparator);

// folder + separator + name, cleaned by FixBackslashes.
QString joinPath(const QString& folder, const QString& name);

} // namespace doclist
