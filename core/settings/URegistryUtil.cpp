/*
 * Keeps texts, flags and whole numbers as strings in the platform's Registry, with a read and a
 * write for each kind. The reads differ when the value is missing: a text is created empty, a flag
 * gives the caller's default, and a number raises.
 */
#include "core/settings/URegistryUtil.h"

#include "core/text/UStringUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

QString ReadRegistryString(const QString& key, const QString& name)
{
    if (auto value = Registry::ReadString(key, name))
        return *value;
    Registry::WriteString(key, name, QString());
    return QString();
}

void WriteRegistryString(const QString& key, const QString& name, const QString& value)
{
    Registry::WriteString(key, name, value);
}

bool ReadRegistryBool(const QString& key, const QString& name, bool defaultValue)
{
    const auto value = Registry::ReadString(key, name);
    if (!value)
        return defaultValue;
    bool isNumber = false;
    const int number = value->trimmed().toInt(&isNumber);
    // An empty text is not a missing value: it fails the number parse and goes to TextToBool, not
    // to the default.
    return isNumber ? number != 0 : TextToBool(*value);
}

void WriteRegistryBool(const QString& key, const QString& name, bool value)
{
    Registry::WriteString(key, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int ReadRegistryInteger(const QString& key, const QString& name)
{
    const auto value = Registry::ReadString(key, name);
    bool isNumber = false;
    // isNumber stays false without a value, so the one test below covers missing, empty and
    // malformed values.
    const int number = value ? value->trimmed().toInt(&isNumber) : 0;
    if (!isNumber)
        throw Exception(QStringLiteral("Invalid data type for '%1'").arg(name));
    return number;
}

void WriteRegistryInteger(const QString& key, const QString& name, int value)
{
    Registry::WriteString(key, name, QString::number(value));
}

QString ProductRegistryKey()
{
    return QStringLiteral("Software\\Quillmar\\" LVX_PRODUCT_NAME);
}
