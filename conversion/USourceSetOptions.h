#pragma once

#include "conversion/USourceOptions.h"
#include "core/UDataConvertModel.h"

#include <memory>

// The source side of a session: one item or many items of one item type,
// described one at a time by SourceOptions.
class TSourceSetOptions : public TDataConvertModel {
    LVX_CLASS(TSourceSetOptions)
public:
    explicit TSourceSetOptions(const QString& itemType) : ItemType(itemType) {}

    const QString ItemType;
    // Made for the role "SourceOptions" of ItemType by the session object
    // factory right after the set; owned.
    std::unique_ptr<TSourceOptions> SourceOptions;

    // The names of the items a run converted; nothing in the base.
    virtual void SetConvertedItems(const TStringList& items) {}
    // Makes SourceOptions describe item i.
    virtual void SelectItem(int index) = 0;
    virtual int GetItemCount() = 0;
    // What the source side is, for the session's description: the source
    // item of a one-item set, the container (the schema) of a many-item set.
    virtual QString GetItemName() = 0;
};
