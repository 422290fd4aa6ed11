/*
 * Reads session values through the base class without a length limit, either with or without
 * taking off one pair of enclosing quotes.
 */
#include "core/settings/UMyIniFile.h"

QString TMyIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, WholeValue);
}

QString TMyIniFile::ReadStringAsWritten(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, WholeValue, false);
}
