#include "app/forms/USupportAddress.h"

#include "core/URegistryUtil.h"
#include "platform/settings/Registry.h"

QString SupportMailAddress()
{
    const QString address =
        Registry::ReadString(ProductRegistryKey(), QString::fromUtf16(SupportEmailValueName)).value_or(QString());
    return address.trimmed().isEmpty() ? QString::fromUtf16(DefaultSupportEmail) : address.trimmed();
}
