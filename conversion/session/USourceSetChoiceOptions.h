#pragma once

#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

class TSourceOptions;

// The chosen items of a many-item source set (the chosen tables of one
// schema, for example) and how one of them becomes the source item.
class TSourceSetChoiceOptions : public TDataConvertModel {
    LVX_CLASS(TSourceSetChoiceOptions)
public:
    // Name hooks that give their argument back; no part gives them another meaning.
    virtual QString ItemNameHook1(const QString& name) { return name; }
    virtual QString ItemNameHook2(const QString& name) { return name; }
    virtual QString GetFirstItem() = 0;
    virtual int GetItemCount() = 0;
    // Makes the source options describe chosen item i.
    virtual void ConfigItem(TSourceOptions& sourceOptions, int index) = 0;
    // Position among the chosen items, -1 when absent.
    virtual int IndexOfItem(const QString& name) = 0;
    // The chosen items; owned by the choice.
    virtual const TStringList& GetItems() = 0;
    // The container of the items: what the source side is, for the session's description.
    virtual QString GetSetName() = 0;
    // The name a destination still to be made gets for the source item.
    virtual QString ToDestItemName(const QString& sourceItemName) { return sourceItemName; }
    virtual void SetConvertedItems(const TStringList& items) {}
};
