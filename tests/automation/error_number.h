#pragma once

#include "automation/error.h"

#include <functional>

// The automation error number a call raises; 0 when it does not raise.
inline int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const automation::Error& e) {
        return e.number();
    }
    return 0;
}
