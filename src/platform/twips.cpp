/*
 * Converts twips to pixels as twips × dpi / 1440, rounded half away from zero by lround. For
 * example, 1440 twips at 96 dpi is 96 pixels, while 7 twips is 0.47 and gives 0.
 */
#include "platform/twips.h"

#include <cmath>

namespace platform {

int twipsToPixels(int twips, qreal dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / TwipsPerInch));
}

QRect twipsToPixels(const QRect& twips, qreal dotsPerInchX, qreal dotsPerInchY) {
    return {twipsToPixels(twips.left(), dotsPerInchX), twipsToPixels(twips.top(), dotsPerInchY),
            twipsToPixels(twips.width(), dotsPerInchX),
            twipsToPixels(twips.height(), dotsPerInchY)};
}

} // namespace platform
