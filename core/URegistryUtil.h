#pragma once

#include <QString>

// Per-user settings under a registry-style key ("Software\Quillmar\Lantrovex").
// Reading a value that does not exist writes it as an empty text and
// returns an empty text, so a second read finds it.
QString ReadRegistryString(const QString& key, const QString& name);
void WriteRegistryString(const QString& key, const QString& name, const QString& value);

// The product's own key, "Software\Quillmar\Lantrovex".
QString ProductRegistryKey();
