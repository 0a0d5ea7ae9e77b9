#pragma once

#include "automation/error.h"

#include <cstdint>
#include <limits>

namespace engine {

// The number of paragraphs deleted from one document: a signed 32-bit value.
using RemovalCount = std::int32_t;

// count + 1; raises 6 "Overflow" past the largest value.
inline RemovalCount incremented(RemovalCount count) {
    if (count == std::numeric_limits<RemovalCount>::max())
        throw automation::overflow();
    return count + 1;
}

} // namespace engine
