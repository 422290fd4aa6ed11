/*
 * Keeps the error limit and log file name in one section of an ini file and compares two such
 * sets. Saving writes both keys, so a session saved with 0 (no limit) stays at 0; the default of
 * 50 applies only where the key is missing.
 */
#include "conversion/session/UConvertMiscOptions.h"

#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"

namespace {
const QString ErrorsToAllowKey = QStringLiteral("ErrorsToAllow");
const QString LogFileKey = QStringLiteral("LogFile");
} // namespace

void TConvertMiscOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteInteger(section, ErrorsToAllowKey, ErrorsToAllow);
    ini.WriteString(section, LogFileKey, LogFile);
}

void TConvertMiscOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    ErrorsToAllow = ini.ReadCheckedInteger(section, ErrorsToAllowKey, DefaultErrorsToAllow);
    LogFile = ini.ReadString(section, LogFileKey, QString());
}

bool TConvertMiscOptions::IsSame(const TDataConvertModel& other) const
{
    // The result is used without a null test, so the other model must be of this class.
    const auto* o = TRttiUtil::CheckedCast<TConvertMiscOptions>(&other);
    return LogFile == o->LogFile && ErrorsToAllow == o->ErrorsToAllow;
}
