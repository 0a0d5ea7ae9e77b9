#pragma once

#include <QProxyStyle>

namespace app {

// The application's style, except that a group box's frame is filled with the box's own
// background colour: the platform style tints it, which leaves the white option buttons
// standing out on a grey panel.
class FrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace app
