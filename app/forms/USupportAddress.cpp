#include "app/forms/USupportAddress.h"

#include "core/URegistryUtil.h"

QString SupportMailAddress()
{
    return ReadRegistryString(ProductRegistryKey(), QString::fromUtf16(SupportEmailValueName)).trimmed();
}
