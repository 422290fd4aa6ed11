#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The per-user settings store that stands in for the registry under
// HKEY_CURRENT_USER. A key path is written as on Windows,
// "Software\Quillmar\Lantrovex\TableSessions": "Software\<organisation>\<application>"
// chooses the settings file (~/.config/<organisation>/<application>.conf),
// deeper parts are groups in it. As in the registry, the deeper key names and
// the value names are found without regard to case (the organisation and
// application parts name a file and are taken as written) and may hold any character ("/" and "\" are
// escaped, since QSettings would take them for separators). Settings files
// are readable by the user only.
namespace Registry {

bool KeyExists(const QString& key);
bool ValueExists(const QString& key, const QString& name);
std::optional<QString> ReadString(const QString& key, const QString& name);
void WriteString(const QString& key, const QString& name, const QString& value);
void DeleteValue(const QString& key, const QString& name);
void DeleteKey(const QString& key);
QStringList ValueNames(const QString& key);
QStringList SubKeyNames(const QString& key);

// The settings file that holds a key (for tests and for the user's eyes).
QString StorageFileName(const QString& key);

} // namespace Registry
