/*
 * Keeps the two large-object export flags in one section of an ini file and compares or copies
 * them between models.
 */
#include "core/protocols/ULobConvertOptions.h"

#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"

namespace {
// Saving and loading share these keys; after a rename, flags in existing files would read as
// false.
const QString ExportBlobKey = QStringLiteral("ExportBlob");
const QString ExportClobKey = QStringLiteral("ExportClob");
} // namespace

void TLobConvertOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteBool(section, ExportBlobKey, ExportBlob);
    ini.WriteBool(section, ExportClobKey, ExportClob);
}

void TLobConvertOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    ExportBlob = ini.ReadBool(section, ExportBlobKey, false);
    ExportClob = ini.ReadBool(section, ExportClobKey, false);
}

bool TLobConvertOptions::IsSame(const TDataConvertModel& other) const
{
    // The cast precedes the comparison because the base class has neither flag; a model of another
    // class raises instead of counting as different.
    const auto* o = TRttiUtil::CheckedCast<TLobConvertOptions>(&other);
    return ExportBlob == o->ExportBlob && ExportClob == o->ExportClob;
}

void TLobConvertOptions::Assign(const TLobConvertOptions& other)
{
    ExportClob = other.ExportClob;
    ExportBlob = other.ExportBlob;
}
