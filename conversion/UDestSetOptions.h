#pragma once

#include "conversion/UDestOptions.h"
#include "core/UDataConvertModel.h"

#include <memory>

// The destination side of a session: one item or many items of one item
// type, described one at a time by DestOptions.
class TDestSetOptions : public TDataConvertModel {
    LVX_CLASS(TDestSetOptions)
public:
    explicit TDestSetOptions(const QString& itemType) : ItemType(itemType) {}

    const QString ItemType;
    // Made for the role "DestOptions" of ItemType by the session object
    // factory right after the set; owned.
    std::unique_ptr<TDestOptions> DestOptions;

    // Makes DestOptions describe the named destination item.
    virtual void SelectItem(const QString& itemName) = 0;
    virtual QString GetDestDesc() = 0;
};
