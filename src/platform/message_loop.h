#pragma once

#include <QPoint>

namespace platform {

// Lets pending window events run during a long loop on the interface thread.
class MessageLoop {
public:
    virtual ~MessageLoop() = default;
    virtual void yield() = 0;
};

// Where the mouse pointer is on the screen.
class PointerPosition {
public:
    virtual ~PointerPosition() = default;
    virtual QPoint screenPosition() const = 0;
};

} // namespace platform
