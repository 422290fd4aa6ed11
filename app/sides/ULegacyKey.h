#pragma once

#include "core/settings/UIniFile.h"

#include <QString>

// A session key that older files wrote under another name: the key, else its
// legacy name when the key is empty, else the given value.
inline QString ReadWithLegacy(const TIniFile& ini, const QString& section, const QString& key, const QString& legacy,
                              const QString& otherwise = QString())
{
    QString value = ini.ReadString(section, key, QString());
    if (value.isEmpty())
        value = ini.ReadString(section, legacy, QString());
    return value.isEmpty() ? otherwise : value;
}
