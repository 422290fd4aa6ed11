#include "database/dialect/UDBReadSettings.h"

#include "core/settings/UIniFile.h"
#include "core/system/USystemUtil.h"

#include <QFileInfo>

namespace {
constexpr int DefaultReadBuffer = 50;
} // namespace

int TDBReadSettings::ReadBuffer = DefaultReadBuffer;

QString ConfigIniFileName()
{
    // Only read, and optional: a home that cannot hold the folder (a service
    // user's) means no settings, not a program that cannot start.
    return GetAppDataRoot() + QStringLiteral("/Lantrovex/config.ini");
}

void TDBReadSettings::Initialize()
{
    ReadBuffer = DefaultReadBuffer;
    const QString fileName = ConfigIniFileName();
    if (!QFileInfo::exists(fileName))
        return;
    const TIniFile ini(fileName);
    ReadBuffer = ini.ReadInteger(QStringLiteral("DBRead"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
    if (ReadBuffer == DefaultReadBuffer)
        ReadBuffer = ini.ReadInteger(QStringLiteral("Unload"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
}
