/*
 * Reads and writes text settings through the platform's registry and builds the key they live
 * under.
 */
#include "core/URegistryUtil.h"

#include "platform/settings/Registry.h"

QString ReadRegistryString(const QString& key, const QString& name)
{
    if (auto value = Registry::ReadString(key, name))
        return *value;
    // Only a missing value is created; one stored as empty text returned above without a write.
    Registry::WriteString(key, name, QString());
    return QString();
}

void WriteRegistryString(const QString& key, const QString& name, const QString& value)
{
    Registry::WriteString(key, name, value);
}

QString ProductRegistryKey()
{
    return QStringLiteral("Software\\Quillmar\\" LVX_PRODUCT_NAME);
}
