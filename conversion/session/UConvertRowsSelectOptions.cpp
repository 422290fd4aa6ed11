/*
 * Keeps the row selection in one section of an ini file and tells whether it asks for a range. The
 * numbers are stored whatever the type is, so they survive a switch to all rows and back.
 */
#include "conversion/session/UConvertRowsSelectOptions.h"

#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"

namespace {
const QString LoadRowsTypeKey = QStringLiteral("LoadRowsType");
const QString LoadRowsKey = QStringLiteral("LoadRows");
const QString SkipRowsKey = QStringLiteral("SkipRows");
} // namespace

bool TConvertRowsSelectOptions::LoadsPartOfRows() const
{
    return LoadRowsType.compare(u"part", Qt::CaseInsensitive) == 0;
}

void TConvertRowsSelectOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteString(section, LoadRowsTypeKey, LoadRowsType);
    ini.WriteInteger(section, LoadRowsKey, LoadRows);
    ini.WriteInteger(section, SkipRowsKey, SkipRows);
}

void TConvertRowsSelectOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    LoadRowsType = ini.ReadString(section, LoadRowsTypeKey, QString());
    // A "part" selection without this key gets a limit of 0, for which TPartRowDataReader reports
    // no rows.
    LoadRows = ini.ReadCheckedInteger(section, LoadRowsKey, 0);
    SkipRows = ini.ReadCheckedInteger(section, SkipRowsKey, 0);
}

bool TConvertRowsSelectOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TConvertRowsSelectOptions>(&other);
    // The type is compared letter for letter, so "part" and "PART" differ here although
    // LoadsPartOfRows treats them alike.
    return LoadRowsType == o->LoadRowsType && LoadRows == o->LoadRows && SkipRows == o->SkipRows;
}
