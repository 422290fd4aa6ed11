/*
 * Holds where a set of tables goes, a target schema plus one load type, and turns an item name
 * into a configured table destination. AfterLoad checks the load type and lists the schema's
 * tables; name lookups answer from that list, so it has to run again after the schema changes or a
 * session is read. Saving, loading and comparing are passed on to the schema and load type parts.
 */
#include "app/schemaset/USchemaContainOptions.h"

#include "app/dest/UTableDestOptions.h"
#include "app/sides/UTargetSide.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UBackgroundReads.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"

namespace {

// The set's load type as the table destination knows it. The writer would
// take any other text (a "2" or an "Update" written by hand, "struct only")
// for an append.
QString ItemLoadType(const QString& loadType)
{
    // Having no load type is valid and passes through as empty.
    if (loadType.isEmpty())
        return loadType;
    for (const QString& known :
         {TDestTableOptions::Replace, TDestTableOptions::Append, TDestTableOptions::StructOnly}) {
        // Returns the constant's spelling, not the input's: "replace" comes back as "Replace".
        if (known.compare(loadType, Qt::CaseInsensitive) == 0)
            return known;
    }
    throw Exception(QStringLiteral("The load type \"") + loadType +
                    QStringLiteral("\" of a many-tables session is none of Replace, Append and Struct Only."));
}

} // namespace

void TDestBatchDBOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile(fileName).WriteString(section, QStringLiteral("LoadType"), LoadType);
}

void TDestBatchDBOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    LoadType = TMyIniFile(ExpandFileName(fileName)).ReadString(section, QStringLiteral("LoadType"), QString());
    // Just these two digits are translated; a "2" stays as read and makes AfterLoad throw.
    if (LoadType == u"0")
        LoadType = TDestTableOptions::Replace;
    else if (LoadType == u"1")
        LoadType = TDestTableOptions::Append;
}

bool TDestBatchDBOptions::IsSame(const TDataConvertModel& other) const
{
    return LoadType == TRttiUtil::CheckedCast<TDestBatchDBOptions>(&other)->LoadType;
}

TSchemaContainOptions::TSchemaContainOptions()
    : DBObjectFactory(&TargetDBSide()), SchemaOptions(std::make_unique<TDestSchemaOptions>()),
      BatchOptions(std::make_unique<TDestBatchDBOptions>())
{
    // LoadType is still empty here, so the check passes and the table list is read.
    AfterLoad();
}

TSchemaContainOptions::~TSchemaContainOptions() = default;

void TSchemaContainOptions::SaveToFile(const QString& fileName, const QString& section)
{
    // Both parts write to one section, so their keys must differ.
    SchemaOptions->SaveToFile(fileName, section);
    BatchOptions->SaveToFile(fileName, section);
}

void TSchemaContainOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SchemaOptions->LoadFromFile(fileName, section);
    BatchOptions->LoadFromFile(fileName, section);
}

bool TSchemaContainOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TSchemaContainOptions>(&other);
    return SchemaOptions->IsSame(*o->SchemaOptions) && BatchOptions->IsSame(*o->BatchOptions);
}

void TSchemaContainOptions::AfterLoad()
{
    // Refused before any table of the run is made for it.
    ItemLoadType(BatchOptions->LoadType);
    TDBDictionary& dictionary = *DBObjectFactory->GetDictionary();
    TBackgroundReads::Run([&] { Tables = dictionary.GetTables(SchemaOptions->DestSchema); });
}

void TSchemaContainOptions::ConfigItem(TDestOptions& destOptions, const QString& itemName)
{
    auto& dest = *TRttiUtil::CheckedCast<TTableDestOptions>(&destOptions);
    dest.SetSchemaName(SchemaOptions->DestSchema);
    dest.SetTableName(itemName);
    // Checked again because LoadType can change after AfterLoad; a refusal here leaves the schema
    // and table name already set.
    dest.SetLoadType(ItemLoadType(BatchOptions->LoadType));
    // Emptied before AfterLoad, so that no fields of an earlier table are left when it runs.
    dest.ClearFields();
    dest.AfterLoad();
}

bool TSchemaContainOptions::IsNewItem(const QString& name)
{
    // An ambiguous name counts as new too: with Ab and AB listed, ab finds neither.
    return ExistingItemName(name).isEmpty();
}

QString TSchemaContainOptions::ExistingItemName(const QString& name) const
{
    const int at = IndexOfExactOrOnlyAlike(Tables.Items(), name);
    return at < 0 ? QString() : Tables[at];
}

QString TSchemaContainOptions::GetSetName()
{
    const QString schema = SchemaOptions->DestSchema;
    return schema.isEmpty() ? DBObjectFactory->GetDictionary()->GetDatabase() : schema;
}
