/*
 * Holds the start-dialog switch in memory and turns its sense round on the way to and from the
 * registry: true is written as "0", and a stored value that reads as true gives false.
 */
#include "app/startup/UAppSettings.h"

#include "core/settings/URegistryUtil.h"
#include "core/text/UStringUtil.h"

bool TAppSettings::ShowLaunch = true;

namespace {
const QString NotShowLaunch = QStringLiteral("NotShowLaunch");
}

void TAppSettings::Load()
{
    ShowLaunch = !TextToBool(ReadRegistryString(ProductRegistryKey(), NotShowLaunch));
}

void TAppSettings::Save()
{
    WriteRegistryString(ProductRegistryKey(), NotShowLaunch, ShowLaunch ? QStringLiteral("0") : QStringLiteral("-1"));
}
