/*
 * yield processes pending events at most once every 20 ms, timed by sinceLastYield_;
 * QtPointerPosition reads the global cursor position.
 */
#include "qt_message_loop.h"

#include <QCoreApplication>
#include <QCursor>

namespace platform {

void QtMessageLoop::yield() {
    constexpr qint64 intervalMs = 20;
    // The timer starts invalid, so the first yield always processes events.
    if (sinceLastYield_.isValid() && sinceLastYield_.elapsed() < intervalMs)
        return;
    QCoreApplication::processEvents();
    sinceLastYield_.restart();
}

QPoint QtPointerPosition::screenPosition() const {
    return QCursor::pos();
}

} // namespace platform
