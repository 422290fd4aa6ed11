/*
 * Stores which tables of one source schema are chosen and turns each choice into a table source.
 * TSchemaChoiceOptions pairs the schema options with the item options, saves and loads both in the
 * same section, and answers questions about count, name and position from the SelectedItems list.
 * ConfigItem joins the schema to the item at an index, so an index from IndexOfItem holds only
 * while that list stays unchanged.
 */
#include "app/schemaset/USchemaChoiceOptions.h"

#include "app/source/UTableSourceOptions.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UMapText.h"
#include "core/text/UStringUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"

namespace {

// The included source items of an item-map text: the Include flag first,
// the source item second.
TStringList IncludedItemsOfMaps(const QString& text)
{
    TStringList items;
    for (const QStringList& parts : MapText::Split(text)) {
        // The source item is taken only when the entry's flag is on: an included entry for ORDERS
        // adds ORDERS, and an excluded one adds nothing.
        if (MapText::EntryFlag(parts, 0, 2, QStringLiteral("TableMaps")))
            items.Add(parts[1]);
    }
    return items;
}

} // namespace

void TSourceItemsOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile(fileName).WriteString(section, QStringLiteral("SelectedItems"), SelectedItems.CommaText());
}

void TSourceItemsOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    SelectedItems.SetCommaText(ini.ReadStringAsWritten(section, QStringLiteral("SelectedItems"), QString()));
    // Each fallback is tried only while the list is still empty, so a filled SelectedItems wins
    // over Tables, Collections and TableMaps. A missing key and an empty one look the same here,
    // and both lead on to the next key.
    if (SelectedItems.IsEmpty())
        SelectedItems.SetCommaText(ini.ReadString(section, QStringLiteral("Tables"), QString()));
    if (SelectedItems.IsEmpty())
        SelectedItems.SetCommaText(ini.ReadString(section, QStringLiteral("Collections"), QString()));
    if (SelectedItems.IsEmpty()) {
        const QString maps = ini.ReadString(section, QStringLiteral("TableMaps"), QString());
        SelectedItems = maps.isEmpty() ? TStringList() : IncludedItemsOfMaps(maps);
    }
}

bool TSourceItemsOptions::IsSame(const TDataConvertModel& other) const
{
    // Order and letter case count: A,B differs from B,A.
    return SelectedItems.Items() == TRttiUtil::CheckedCast<TSourceItemsOptions>(&other)->SelectedItems.Items();
}

TSchemaChoiceOptions::TSchemaChoiceOptions()
    : SchemaOptions(std::make_unique<TSourceSchemaOptions>()), ItemsOptions(std::make_unique<TSourceItemsOptions>())
{
}

TSchemaChoiceOptions::~TSchemaChoiceOptions() = default;

void TSchemaChoiceOptions::SaveToFile(const QString& fileName, const QString& section)
{
    SchemaOptions->SaveToFile(fileName, section);
    ItemsOptions->SaveToFile(fileName, section);
}

void TSchemaChoiceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SchemaOptions->LoadFromFile(fileName, section);
    ItemsOptions->LoadFromFile(fileName, section);
}

bool TSchemaChoiceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TSchemaChoiceOptions>(&other);
    return SchemaOptions->IsSame(*o->SchemaOptions) && ItemsOptions->IsSame(*o->ItemsOptions);
}

QString TSchemaChoiceOptions::GetFirstItem()
{
    return ItemsOptions->SelectedItems.IsEmpty() ? QString() : ItemsOptions->SelectedItems[0];
}

int TSchemaChoiceOptions::GetItemCount()
{
    return ItemsOptions->SelectedItems.Count();
}

void TSchemaChoiceOptions::ConfigItem(TSourceOptions& sourceOptions, int index)
{
    auto& source = *TRttiUtil::CheckedCast<TTableSourceOptions>(&sourceOptions);
    // With three chosen tables the valid indexes are 0 to 2. Index 3 raises before the source is
    // changed, so it keeps its former schema and table.
    if (index < 0 || index >= ItemsOptions->SelectedItems.Count())
        throw Exception(QStringLiteral("TSchemaChoiceOptions.ConfigItem: no chosen item %1").arg(index));
    const QString table = ItemsOptions->SelectedItems[index];
    source.SetSchemaName(SchemaOptions->SourceSchema);
    source.SetTableName(table);
    // The base name is the table name alone, without the schema.
    source.BaseName = table;
}

int TSchemaChoiceOptions::IndexOfItem(const QString& name)
{
    // "T" and "t" may both be chosen: each is its own item.
    return IndexOfExactOrOnlyAlike(ItemsOptions->SelectedItems.Items(), name);
}

const TStringList& TSchemaChoiceOptions::GetItems()
{
    // Returns the list itself by reference, so a caller that keeps the reference sees later loads
    // and selections.
    return ItemsOptions->SelectedItems;
}

QString TSchemaChoiceOptions::GetSetName()
{
    // The dictionary is asked only when the schema is empty, and in that case DBObjectFactory must
    // already be set.
    const QString schema = SchemaOptions->SourceSchema;
    return schema.isEmpty() ? SchemaOptions->DBObjectFactory->GetDictionary()->GetDatabase() : schema;
}
