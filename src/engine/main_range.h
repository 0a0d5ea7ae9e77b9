#pragma once

#include "automation/object.h"
#include "automation/variant.h"

#include <QString>
#include <cstdint>

namespace engine {

// The working copy's Range: its main text, by name.
inline automation::Object MainRange(const automation::Object& document) {
    return document.get(QStringLiteral("Range")).toObject();
}

// Range.<collection>.count of the working copy ("Paragraphs", "Words").
inline std::int32_t MainRangeCount(const automation::Object& document, const QString& collection) {
    return MainRange(document).get(collection).toObject().get(QStringLiteral("count")).toLong();
}

} // namespace engine
