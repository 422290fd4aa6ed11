/*
 * Prepares, item by item, what a run reads and where it writes. The many-to-one map keeps the
 * first item's columns and column choice, makes later items read the same columns by name, and
 * puts the choice back in AfterRun. The many-to-many map numbers only its selected entries, so a
 * run's index goes through GetOriginIndex to reach an entry. Its column models work on the same
 * entry list and need both sets bound before an item is selected.
 */
#include "conversion/session/UItemMapOptions.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestSetContainOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UFieldPairing.h"
#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/log/ULog.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"
#include "core/text/UMapText.h"
#include "platform/Exception.h"

#include <algorithm>

namespace ItemMapText {

QString Text(const TItemMapItems& items)
{
    QList<QStringList> entries;
    for (const TItemMapItem& item : items)
        entries << QStringList{MapText::FlagText(item.Selected), item.SourceItem, item.DestItem};
    return MapText::Join(entries);
}

TItemMapItems Parse(const QString& text, const QString& key)
{
    TItemMapItems items;
    for (const QStringList& parts : MapText::Split(text)) {
        // Comes before parts[1] and parts[2] are read: it raises on an entry of fewer than three
        // parts.
        const bool selected = MapText::EntryFlag(parts, 0, 3, key);
        items.push_back({selected, parts[1], parts[2]});
    }
    return items;
}

} // namespace ItemMapText

int TItemMapOptions::GetItemCount()
{
    return SourceSet ? SourceSet->GetItemCount() : 0;
}

void TItemMapOptions::NameItem(int index)
{
    if (SourceSet)
        SourceSet->NameItem(index);
}

namespace {

QStringList ReadColumnNames(const TSourceOptions& source)
{
    const TStringList selected = source.GetSelectedColumnNames();
    // An empty selection stands for all columns, in the source's own order.
    return selected.IsEmpty() ? source.ColumnNames.Items() : selected.Items();
}

// The one writer takes its fields in the first table's column order; a
// like table whose columns stand in another order would otherwise put its
// values into the wrong fields.
void SelectColumnsByName(TSourceOptions& source, const QStringList& names)
{
    // One source index per wanted name, negative where none matches. Names "id", "name" against
    // columns "name", "id" give 1, 0, so the values arrive in the first table's order.
    const std::vector<int> columns = FieldPairing::Pair(names, source.ColumnNames.Items());
    QStringList missing;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0)
            missing << names[int(i)];
    }
    // Raised before the selection is cleared, so a failure leaves the source's column choice as it
    // was. The missing names are gathered first to report them together.
    if (!missing.isEmpty())
        throw Exception(QStringLiteral("No column of ") + source.GetItemName() + QStringLiteral(" for the column(s) ") +
                        missing.join(QStringLiteral(", ")) + QStringLiteral(" of the first table."));
    source.ClearSelectedColumns();
    for (const int column : columns)
        source.SelectColumn(column);
}

} // namespace

void TNTo1ItemMapOptions::KeepFirstItem(int index)
{
    if (index == 0) {
        // Emptied so that each run takes the columns afresh; the choice may have changed since the
        // last one.
        m_firstItemColumns.clear();
        m_firstItemSelection = SourceSet->SourceOptions->SelectedColumns;
    }
    m_pastFirstItem = index > 0;
}

void TNTo1ItemMapOptions::SelectItem(int index)
{
    // Must come before the source set moves to the next item. Later items find the list filled, so
    // it is taken once per run.
    if (index > 0 && m_firstItemColumns.isEmpty())
        m_firstItemColumns = ReadColumnNames(*SourceSet->SourceOptions);
    // Before the source set selects, so that the choice kept for AfterRun is the one the run
    // found.
    KeepFirstItem(index);
    SourceSet->SelectItem(index);
    if (index > 0 && !m_firstItemColumns.isEmpty())
        SelectColumnsByName(*SourceSet->SourceOptions, m_firstItemColumns);
    TDestOptions& dest = *DestSet->DestOptions;
    dest.SharedWriter = true;
    dest.IsFirstItem = index == 0;
    // With 3 items, index 2 is the last (2 + 1 == 3). A single item is both first and last, so it
    // opens and closes the writer itself.
    dest.IsLastItem = index + 1 == GetItemCount();
}

void TNTo1ItemMapOptions::NameItem(int index)
{
    // Past the first item the source names another: AfterRun brings the
    // first back with its column choice.
    KeepFirstItem(index);
    TItemMapOptions::NameItem(index);
}

void TNTo1ItemMapOptions::AfterRun()
{
    if (!m_pastFirstItem)
        return;
    // The item first, then its column choice: the numbers kept belong to the first item's columns,
    // and selecting afterwards could replace them.
    SourceSet->SelectItem(0);
    SourceSet->SourceOptions->SelectedColumns = m_firstItemSelection;
    m_pastFirstItem = false;
}

TNToNItemMapOptions::TNToNItemMapOptions(const TConvertTypeOptions& convertTypeOptions)
{
    IItemOptionsFactory& factory = GetItemOptionsFactory();
    SourceColumnOptions = factory.NewItemMapSourceColumnOptions(convertTypeOptions.SourceType);
    DestColumnOptions = factory.NewItemMapDestColumnOptions(convertTypeOptions.DestType);
    // Both models point at this map's own list, so a change made through either is seen by the
    // other and by the map.
    SourceColumnOptions->Items = &Items;
    DestColumnOptions->Items = &Items;
}

TNToNItemMapOptions::~TNToNItemMapOptions()
{
    // The models point into Items, so they are released while it still exists.
    SourceColumnOptions.reset();
    DestColumnOptions.reset();
}

void TNToNItemMapOptions::SetSourceSet(TSourceSetOptions* sourceSet)
{
    TItemMapOptions::SetSourceSet(sourceSet);
    SourceColumnOptions->SourceSet = sourceSet;
    DestColumnOptions->SourceSet = sourceSet;
}

void TNToNItemMapOptions::SetDestSet(TDestSetOptions* destSet)
{
    TItemMapOptions::SetDestSet(destSet);
    DestColumnOptions->DestSet = destSet;
}

int TNToNItemMapOptions::GetItemCount()
{
    return int(std::count_if(Items.begin(), Items.end(), [](const TItemMapItem& item) { return item.Selected; }));
}

// Counts selected entries up to n. With entries selected, unselected, selected, n = 1 gives list
// index 2; the counter moves only on selected entries because && skips the increment for the
// others.
int TNToNItemMapOptions::GetOriginIndex(int n) const
{
    int selected = -1;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Selected && ++selected == n)
            return int(i);
    }
    throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(%1)").arg(n));
}

void TNToNItemMapOptions::NameItem(int n)
{
    // Sets the name on the source options directly, without looking it up in the source set, so an
    // item that is no longer there can still be named.
    SourceSet->SourceOptions->SetItemName(Items[GetOriginIndex(n)].SourceItem);
}

void TNToNItemMapOptions::SelectItem(int n)
{
    const int origin = GetOriginIndex(n);
    const QString sourceName = Items[origin].SourceItem;
    // The destination column takes the list index, not n.
    QString destName = DestColumnOptions->GetDestItemName(origin);

    auto* sourceSet = TRttiUtil::CheckedCast<TNItemSourceSetOptions>(SourceSet);
    const int sourceIndex = sourceSet->IndexOfItem(sourceName);
    if (sourceIndex < 0) {
        // The source then describes the missing item, so the run's report names it.
        SourceSet->SourceOptions->SetItemName(sourceName);
        throw Exception(QStringLiteral("The item map pairs ") + sourceName +
                        QStringLiteral(", which is not among the chosen items."));
    }
    sourceSet->SelectItem(sourceIndex);
    if (destName.compare(ToBeCreated, Qt::CaseInsensitive) == 0)
        destName = sourceSet->ToDestItemName(sourceName);
    // Cleaned before it is prepared: the item made and the item written
    // are one ("A/B" is made and written as "A_B").
    destName = TRttiUtil::CheckedCast<TNItemDestSetOptions>(DestSet)->ContainOptions->CleanItemName(destName);
    QString prepareError;
    try {
        // The prepared name may differ from the one passed in. If preparing throws, the assignment
        // does not happen and destName stays the cleaned name.
        destName = DestColumnOptions->PrepareDestItem(destName);
    } catch (const std::exception& e) {
        // The item goes on; its own failure shows in its result.
        prepareError = ExceptionMessage(e);
        LogError(prepareError);
    }
    // Replaces "To Be Created" in the entry with the real name, and stays even when the selection
    // below fails.
    Items[origin].DestItem = destName;
    try {
        DestSet->SelectItem(destName);
    } catch (const std::exception& e) {
        // A table that could not be made fails here for want of it: the
        // item's result names why it was not made.
        if (prepareError.isEmpty())
            throw;
        throw Exception(QStringLiteral("Can not create the table ") + destName + QStringLiteral(": ") + prepareError +
                        QStringLiteral("\r\n") + ExceptionMessage(e));
    }
    // Both steps work on the destination item just selected, so they must follow
    // DestSet->SelectItem.
    DestSet->DestOptions->SelectedByItemMap = true;
    DestColumnOptions->ConfigFields(sourceName);
}

void TNToNItemMapOptions::AfterConvertItem(int n)
{
    // Passes n on unchanged: the position among the selected entries, not the list index.
    DestColumnOptions->AfterConvertItem(n);
}

QString TNToNItemMapOptions::GetDestItemName(int listIndex)
{
    return DestColumnOptions->GetDestItemName(listIndex);
}

void TNToNItemMapOptions::SaveToFile(const QString& fileName, const QString& section)
{
    // The entries are not written here; storing them is left to the column models, whose base
    // versions write nothing.
    SourceColumnOptions->SaveToFile(fileName, section);
    DestColumnOptions->SaveToFile(fileName, section);
}

void TNToNItemMapOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SourceColumnOptions->LoadFromFile(fileName, section);
    DestColumnOptions->LoadFromFile(fileName, section);
}

bool TNToNItemMapOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TNToNItemMapOptions>(&other);
    // The source column model is left out; the source names are already compared as part of the
    // entries.
    return Items == o->Items && DestColumnOptions->IsSame(*o->DestColumnOptions);
}
