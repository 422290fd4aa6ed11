/*
 * Writes each item of a set to its own file in one folder. The folder options and the export
 * options are shared by all items; ConfigItem combines them with an item name to fill that item's
 * destination options. Saving, loading and comparing pass to the same two objects, folder options
 * first.
 */
#include "conversion/session/UFolderContainOptions.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/session/UFileExportOptions.h"
#include "core/rtti/URttiUtil.h"

#include <QDir>

TFolderContainOptions::TFolderContainOptions(const QString& destType)
    : DestType(destType), FolderOptions(std::make_unique<TDestFolderOptions>()),
      ExportOptions(GetItemOptionsFactory().NewFileExportOptions(destType))
{
}

TFolderContainOptions::~TFolderContainOptions() = default;

void TFolderContainOptions::ConfigItem(TDestOptions& destOptions, const QString& itemName)
{
    auto* fileDest = TRttiUtil::CheckedCast<TFileDestOptions>(&destOptions);
    // The extension is appended, not replaced: item "a.b" with extension "csv" gives "a.b.csv".
    // The name must already have gone through CleanItemName, since a "/" left in it would lead to
    // a subfolder.
    fileDest->DestFileOptions->DestFile =
        QDir(FolderOptions->DestFolder).filePath(itemName + u'.' + ExportOptions->GetFileExt());
    fileDest->DestFileOptions->Encoding = FolderOptions->Encoding;
    fileDest->ExportOptions->CopySettings(*ExportOptions);
    // Set after the settings are copied, so the item's own name stands whatever the copy brought
    // along.
    fileDest->ExportOptions->SetItemName(itemName);
}

QString TFolderContainOptions::GetSetName()
{
    return FolderOptions->DestFolder;
}

QString TFolderContainOptions::CleanItemName(const QString& name)
{
    QString cleaned = name;
    return cleaned.replace(u'/', u'_');
}

void TFolderContainOptions::SaveToFile(const QString& fileName, const QString& section)
{
    FolderOptions->SaveToFile(fileName, section);
    ExportOptions->SaveToFile(fileName, section);
}

void TFolderContainOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    FolderOptions->LoadFromFile(fileName, section);
    ExportOptions->LoadFromFile(fileName, section);
}

bool TFolderContainOptions::IsSame(const TDataConvertModel& other) const
{
    // DestType is not compared itself; only the two option objects decide.
    const auto* o = TRttiUtil::CheckedCast<TFolderContainOptions>(&other);
    return FolderOptions->IsSame(*o->FolderOptions) && ExportOptions->IsSame(*o->ExportOptions);
}
