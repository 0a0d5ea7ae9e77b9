#pragma once

#include <QRect>

// Places and sizes of the main window and its list are given in twips, 1/1440 inch.
namespace platform {

inline constexpr int TwipsPerInch = 1440;

// The nearest whole number of pixels at the given logical resolution (15 twips a pixel at 96).
int twipsToPixels(int twips, qreal dotsPerInch);

// A rectangle in twips (left, top, width, height) in pixels, each value rounded on its own.
QRect twipsToPixels(const QRect& twips, qreal dotsPerInchX, qreal dotsPerInchY);

} // namespace platform
