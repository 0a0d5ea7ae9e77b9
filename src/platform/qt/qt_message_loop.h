#pragma once

#include "platform/message_loop.h"

#include <QElapsedTimer>

namespace platform {

// Processes pending events, at most every 20 ms: often enough that the window stays
// responsive, rarely enough that a tight loop is not slowed down by it.
class QtMessageLoop : public MessageLoop {
public:
    void yield() override;

private:
    QElapsedTimer sinceLastYield_;
};

class QtPointerPosition : public PointerPosition {
public:
    QPoint screenPosition() const override;
};

} // namespace platform
