#pragma once

#include "automation/variant.h"
#include "platform/pointer_codes.h"

#include <QString>
#include <cstdint>

// How the engine names the word processor and the fixed arguments of its calls.
namespace engine {

inline const QString WordClassName = QStringLiteral("Word.Application");
inline const QString WordClassId = QStringLiteral("{000209FF-0000-0000-C000-000000000046}");
// What the default property of a genuine application object reads.
inline const QString WordApplicationName = QStringLiteral("Microsoft Word");

// Unit codes of Next and Previous travel as 32-bit integers.
inline automation::Variant paragraphUnit() {
    return std::int32_t{4};
}
inline automation::Variant wordUnit() {
    return std::int32_t{2};
}
// Collection indexes and the Information selector travel as 16-bit integers.
inline automation::Variant index16(int value) {
    return automation::Variant::integer(value);
}

namespace pointer = platform::pointer;

} // namespace engine
