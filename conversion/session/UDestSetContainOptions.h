#pragma once

#include "core/protocols/UDataConvertModel.h"

class TDestOptions;

// The container of a many-item destination set (a target schema, for
// example): it names the destination item of each source item.
class TDestSetContainOptions : public TDataConvertModel {
    LVX_CLASS(TDestSetContainOptions)
public:
    // Makes the destination options describe the named item.
    virtual void ConfigItem(TDestOptions& destOptions, const QString& itemName) = 0;
    // True when the container holds no item of that name yet.
    virtual bool IsNewItem(const QString& name) { return false; }
    virtual QString GetSetName() = 0;
    // The name with every "\" and "/" replaced by "_": one name serves the
    // item that is made and the item that is written.
    virtual QString CleanItemName(const QString& name);
};
