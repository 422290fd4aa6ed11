#pragma once

#include <QString>

// Per-user settings under a registry-style key ("Software\Quillmar\Lantrovex").
// Reading a value that does not exist writes it as an empty text and
// returns an empty text, so a second read finds it.
QString ReadRegistryString(const QString& key, const QString& name);
void WriteRegistryString(const QString& key, const QString& name, const QString& value);

// Registry numbers and flags are kept as decimal texts, flags as "1"/"0".
// A flag reads leniently ("-1", "True" and any non-zero number are true);
// a missing flag gives the default.
bool ReadRegistryBool(const QString& key, const QString& name, bool defaultValue);
void WriteRegistryBool(const QString& key, const QString& name, bool value);
// Raises when the value is missing or not a whole number, as the typed
// registry read does.
int ReadRegistryInteger(const QString& key, const QString& name);
void WriteRegistryInteger(const QString& key, const QString& name, int value);

// The product's own key, "Software\Quillmar\Lantrovex".
QString ProductRegistryKey();
