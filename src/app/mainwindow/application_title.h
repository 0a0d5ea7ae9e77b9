#pragma once

#include <QString>

namespace app {

inline const QString ProductName = QStringLiteral("Vandrel");

// The title of message boxes shown without one: the product name without its last word,
// cut again while longer than 40 characters. A name without a blank is the title as it is.
QString ApplicationTitle(const QString& productName);

} // namespace app
