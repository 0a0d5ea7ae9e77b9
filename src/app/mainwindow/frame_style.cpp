/*
 * Draws a group box's frame as a filled rectangle in the box's background colour, outlined in the
 * palette's mid colour, and hands every other primitive to the wrapped style. The frame's top is
 * pushed below the title so the border does not run through the caption.
 */
#include "frame_style.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace app {

namespace {
constexpr int TitleGap = 3;
} // namespace

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor fill = widget ? widget->palette().color(widget->backgroundRole())
                               : option->palette.color(QPalette::Window);
    // The frame starts below a title, where the platform style starts it.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // Example: with a 13-pixel indicator and a 16-pixel font, the title takes 16, and the frame
    // starts 19 pixels down; an untitled box starts at 3.
    const int titleHeight = box && !box->title().isEmpty()
                                ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                           option->fontMetrics.height())
                                : 0;
    const QRect frame = option->rect.adjusted(0, titleHeight + TitleGap, -1, -1);
    painter->save();
    painter->fillRect(frame, fill);
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawRect(frame);
    painter->restore();
}

} // namespace app
