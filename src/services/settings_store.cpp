/*
 * Reads and writes per-user setting texts in an INI store, opening a fresh QSettings on each call
 * so that no state is held between calls. Every key is placed under one fixed section.
 */
#include "settings_store.h"

#include "automation/error.h"

#include <QSettings>

namespace app {

namespace {

constexpr int PathAccessError = 75;

QSettings openStore() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, SettingsApplication,
                     SettingsApplication);
}

QString keyPath(const QString& key) {
    return SettingsSection + QChar(u'/') + key;
}

} // namespace

QString ReadSetting(const QString& key, const automation::Variant& defaultValue) {
    QSettings store = openStore();
    const QVariant value = store.value(keyPath(key));
    if (!value.isValid())
        return defaultValue.toText();
    return value.toString();
}

void WriteSetting(const QString& key, const QString& text) {
    QSettings store = openStore();
    store.setValue(keyPath(key), text);
    // sync flushes the store now, so a failed write shows in status() and is raised here rather
    // than being lost when the store is destroyed.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw automation::Error(
            PathAccessError,
            QStringLiteral("Cannot write the setting \"%1\" to %2").arg(key, store.fileName()));
}

} // namespace app
