#pragma once

#include "automation/variant.h"

#include <QString>

// The per-user settings: texts under application "Marlowind", section "Vandrel". Every read
// and write goes to the store at once; nothing is cached.
namespace app {

inline const QString SettingsApplication = QStringLiteral("Marlowind");
inline const QString SettingsSection = QStringLiteral("Vandrel");

// The stored text, or the default as text when the key is absent ("" stays "").
QString ReadSetting(const QString& key, const automation::Variant& defaultValue);
// Creates or replaces the value; raises when the store cannot be written.
void WriteSetting(const QString& key, const QString& text);

} // namespace app
