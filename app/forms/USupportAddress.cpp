#include "app/forms/USupportAddress.h"

#include "core/settings/URegistryUtil.h"

QString SupportMailAddress()
{
    return ReadRegistryString(ProductRegistryKey(), QString::fromUtf16(SupportEmailValueName)).trimmed();
}
