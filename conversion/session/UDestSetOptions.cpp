/*
 * Connects a destination set to the options of its items, both made by the factory for the item
 * type. The one-item set forwards saving, loading and comparison to its single DestOptions. The
 * many-item set forwards them to ContainOptions instead and reuses one DestOptions object, which
 * SelectItem sets up for the item asked for.
 */
#include "conversion/session/UDestSetOptions.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestSetContainOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"

T1ItemDestSetOptions::T1ItemDestSetOptions(const QString& itemType) : TDestSetOptions(itemType)
{
    DestOptions = GetItemOptionsFactory().NewDestOptions(ItemType);
}

void T1ItemDestSetOptions::SaveToFile(const QString& fileName, const QString& section)
{
    DestOptions->SaveToFile(fileName, section);
}

void T1ItemDestSetOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    DestOptions->LoadFromFile(fileName, section);
    // Done as part of loading, so the options are refreshed even when a caller uses LoadFromFile
    // alone.
    DestOptions->AfterLoad();
}

bool T1ItemDestSetOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<T1ItemDestSetOptions>(&other);
    return DestOptions->IsSame(*o->DestOptions);
}

QString T1ItemDestSetOptions::GetDestDesc()
{
    return DestOptions->GetDestDesc();
}

TNItemDestSetOptions::TNItemDestSetOptions(const QString& itemType) : TDestSetOptions(itemType)
{
    IItemOptionsFactory& factory = GetItemOptionsFactory();
    DestOptions = factory.NewDestOptions(ItemType);
    ContainOptions = factory.NewDestSetContainOptions(ItemType);
}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::SaveToFile(const QString& fileName, const QString& section)
{
    // DestOptions is not saved: SelectItem configures it again from the container.
    ContainOptions->SaveToFile(fileName, section);
}

void TNItemDestSetOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    ContainOptions->LoadFromFile(fileName, section);
}

bool TNItemDestSetOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TNItemDestSetOptions>(&other);
    return ContainOptions->IsSame(*o->ContainOptions);
}

void TNItemDestSetOptions::AfterLoad()
{
    ContainOptions->AfterLoad();
}

void TNItemDestSetOptions::SelectItem(const QString& itemName)
{
    const QString cleaned = ContainOptions->CleanItemName(itemName);
    // Configured under the cleaned name, "a/b" as "a_b"; AfterLoad must follow, so that it works
    // on the item just set.
    ContainOptions->ConfigItem(*DestOptions, cleaned);
    DestOptions->AfterLoad();
}

QString TNItemDestSetOptions::GetDestDesc()
{
    return ContainOptions->GetSetName();
}
