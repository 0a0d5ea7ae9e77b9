#pragma once

#include <QCursor>
#include <QString>

namespace app {

inline constexpr int InvalidPicture = 481;

// The pointer drawn by an icon or cursor file: its first image, with a cursor file's hotspot
// (an icon points with its centre). Raises 481 naming the file when it cannot be read.
QCursor LoadPointerImage(const QString& path);

} // namespace app
