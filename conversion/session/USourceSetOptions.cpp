/*
 * Implements the two kinds of source set, one item or many, over a single SourceOptions object
 * that describes one item at a time. The one-item set forwards to it. The many-item set keeps the
 * chosen items in ChoiceOptions, which configures SourceOptions for the item at a given index;
 * AfterLoad of the source options then samples that item. Both option objects come from the item
 * options factory, by item type.
 */
#include "conversion/session/USourceSetOptions.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/session/USourceSetChoiceOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"

namespace {
const QString SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString SetTypeNToN = QStringLiteral("SetTypeNToN");
} // namespace

T1ItemSourceSetOptions::T1ItemSourceSetOptions(const QString& itemType) : TSourceSetOptions(itemType)
{
    SourceOptions = GetItemOptionsFactory().NewSourceOptions(ItemType);
}

void T1ItemSourceSetOptions::SaveToFile(const QString& fileName, const QString& section)
{
    SourceOptions->SaveToFile(fileName, section);
}

void T1ItemSourceSetOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SourceOptions->LoadFromFile(fileName, section);
    SourceOptions->AfterLoad();
}

bool T1ItemSourceSetOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<T1ItemSourceSetOptions>(&other);
    return SourceOptions->IsSame(*o->SourceOptions);
}

QString T1ItemSourceSetOptions::GetItemName()
{
    return SourceOptions->GetSourceDesc();
}

TNItemSourceSetOptions::TNItemSourceSetOptions(const QString& itemType, const QString& setType)
    : TSourceSetOptions(itemType), SetType(setType)
{
    IItemOptionsFactory& factory = GetItemOptionsFactory();
    SourceOptions = factory.NewSourceOptions(ItemType);
    ChoiceOptions = factory.NewSourceSetChoiceOptions(ItemType);
    // The source options start as "SetType1To1", so they have to be told which kind of set they
    // serve.
    SourceOptions->SetType = SetType;
}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

bool TNItemSourceSetOptions::SavesSourceOptions() const
{
    // An N-to-N set of items that are not files has no column selection to keep, since SelectItem
    // clears it for each item.
    return IsFileItemType(ItemType) || SetType == SetTypeNTo1;
}

void TNItemSourceSetOptions::SaveToFile(const QString& fileName, const QString& section)
{
    ChoiceOptions->SaveToFile(fileName, section);
    if (SavesSourceOptions())
        SourceOptions->SaveToFile(fileName, section);
}

// The choice is loaded first because it supplies the item. Configuring that item comes after the
// source options are loaded, so the chosen item has the last word over what they read, and
// AfterLoad comes last so that the sample is taken from this item.
void TNItemSourceSetOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    ChoiceOptions->LoadFromFile(fileName, section);
    if (SavesSourceOptions())
        SourceOptions->LoadFromFile(fileName, section);
    // The choice configures the first item whole: its name alone would leave
    // the item options at the side's current schema, where a set of another
    // schema has no such table.
    if (ChoiceOptions->GetItemCount() > 0)
        ChoiceOptions->ConfigItem(*SourceOptions, 0);
    else
        SourceOptions->SetItemName(ChoiceOptions->GetFirstItem());
    SourceOptions->AfterLoad();
}

bool TNItemSourceSetOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TNItemSourceSetOptions>(&other);
    if (!ChoiceOptions->IsSame(*o->ChoiceOptions))
        return false;
    return !IsFileItemType(ItemType) || SourceOptions->IsSame(*o->SourceOptions);
}

// Refreshes the choice only; the source options are sampled by LoadFromFile and SelectItem.
void TNItemSourceSetOptions::AfterLoad()
{
    ChoiceOptions->AfterLoad();
}

void TNItemSourceSetOptions::SetConvertedItems(const TStringList& items)
{
    ChoiceOptions->SetConvertedItems(items);
}

void TNItemSourceSetOptions::SelectItem(int index)
{
    ChoiceOptions->ConfigItem(*SourceOptions, index);
    // The clearing comes before AfterLoad, so numbers chosen for one item are not carried to the
    // next. In an N-to-1 set this method leaves the selection in place, and columns 0 and 2 chosen
    // once serve for each item.
    if (SetType == SetTypeNToN)
        SourceOptions->ClearSelectedColumns();
    SourceOptions->AfterLoad();
}

// Without AfterLoad the column names and sample rows are not refreshed here, so call SelectItem
// before relying on them.
void TNItemSourceSetOptions::NameItem(int index)
{
    ChoiceOptions->ConfigItem(*SourceOptions, index);
}

int TNItemSourceSetOptions::GetItemCount()
{
    return ChoiceOptions->GetItemCount();
}

QString TNItemSourceSetOptions::GetItemName()
{
    return ChoiceOptions->GetSetName();
}

int TNItemSourceSetOptions::IndexOfItem(const QString& name)
{
    return ChoiceOptions->IndexOfItem(name);
}

const TStringList& TNItemSourceSetOptions::GetChoiceItems()
{
    return ChoiceOptions->GetItems();
}

QString TNItemSourceSetOptions::ToDestItemName(const QString& sourceItemName)
{
    return ChoiceOptions->ToDestItemName(sourceItemName);
}
