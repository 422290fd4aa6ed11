/*
 * Loads the read buffer size from config.ini into a static value, with a fixed default.
 */
#include "database/UDBReadSettings.h"

#include "core/UIniFile.h"
#include "core/USystemUtil.h"

#include <QFileInfo>

namespace {
constexpr int DefaultReadBuffer = 50;
} // namespace

int TDBReadSettings::ReadBuffer = DefaultReadBuffer;

void TDBReadSettings::Initialize()
{
    ReadBuffer = DefaultReadBuffer;
    const QString fileName = GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("config.ini");
    if (!QFileInfo::exists(fileName))
        return;
    const TIniFile ini(fileName);
    ReadBuffer = ini.ReadInteger(QStringLiteral("DBRead"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
    // A DBRead value equal to the default counts as not set: 50 there and 200 under Unload give
    // 200.
    if (ReadBuffer == DefaultReadBuffer)
        ReadBuffer = ini.ReadInteger(QStringLiteral("Unload"), QStringLiteral("ReadBuffer"), DefaultReadBuffer);
}
