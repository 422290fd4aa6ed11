/*
 * Adds the three separate-file settings to those of TLobConvertOptions. Each method pairs the base
 * class's work with its own three fields, and saving and loading share one ini section and the
 * same key constants.
 */
#include "database/readwrite/UBlobUnloadOptions.h"

#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"

namespace {
const QString ToSeparateFileKey = QStringLiteral("ToSeparateFile");
const QString FolderRootKey = QStringLiteral("FolderRoot");
const QString FolderFileCountKey = QStringLiteral("FolderFileCount");
} // namespace

void TBlobUnloadOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TLobConvertOptions::SaveToFile(fileName, section);
    TIniFile ini(fileName);
    ini.WriteBool(section, ToSeparateFileKey, ToSeparateFile);
    ini.WriteString(section, FolderRootKey, FolderRoot);
    ini.WriteInteger(section, FolderFileCountKey, FolderFileCount);
}

void TBlobUnloadOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    TLobConvertOptions::LoadFromFile(fileName, section);
    const TMyIniFile ini(ExpandFileName(fileName));
    ToSeparateFile = ini.ReadBool(section, ToSeparateFileKey, false);
    FolderRoot = ini.ReadString(section, FolderRootKey, QString());
    FolderFileCount = ini.ReadInteger(section, FolderFileCountKey, 1000);
}

bool TBlobUnloadOptions::IsSame(const TDataConvertModel& other) const
{
    // Compares only with another TBlobUnloadOptions: the checked cast runs before any field is
    // read.
    const auto* o = TRttiUtil::CheckedCast<TBlobUnloadOptions>(&other);
    return ToSeparateFile == o->ToSeparateFile && FolderRoot == o->FolderRoot &&
           FolderFileCount == o->FolderFileCount && TLobConvertOptions::IsSame(other);
}

void TBlobUnloadOptions::Assign(const TLobConvertOptions& other)
{
    TLobConvertOptions::Assign(other);
    const auto* o = dynamic_cast<const TBlobUnloadOptions*>(&other);
    // The parameter may be a plain TLobConvertOptions, which has none of the three fields. Then
    // only the base flags change: a FolderFileCount of 500 stays 500.
    if (!o)
        return;
    ToSeparateFile = o->ToSeparateFile;
    FolderRoot = o->FolderRoot;
    FolderFileCount = o->FolderFileCount;
}
