#pragma once

#include "conversion/session/UItemMapOptions.h"
#include "core/text/UStringList.h"

// The source column of a many-to-many item map: which source items the
// entries hold. Saves and reads nothing in the base; a product's subclass
// reads its own keys.
class TItemMapSourceColumnOptions : public TDataConvertModel {
    LVX_CLASS(TItemMapSourceColumnOptions)
public:
    // Both shared with the item map; not owned.
    TItemMapItems* Items = nullptr;
    TSourceSetOptions* SourceSet = nullptr;

    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }

    // The SourceItem of every entry, in order.
    TStringList GetSourceItemNames() const;
    // The entries become one selected entry per name, with no destination.
    void SetSourceItems(const TStringList& names);
};

// The destination column of a many-to-many item map: the destination item
// of each entry, prepared (and made when missing) before its run.
class TItemMapDestColumnOptions : public TDataConvertModel {
    LVX_CLASS(TItemMapDestColumnOptions)
public:
    // Shared with the item map; not owned.
    TItemMapItems* Items = nullptr;
    TSourceSetOptions* SourceSet = nullptr;
    TDestSetOptions* DestSet = nullptr;

    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }

    // Gives the selected destination item the fields kept for the source item.
    virtual void ConfigFields(const QString& sourceItemName) {}
    // The name the destination item is written under; a product makes a
    // missing item here.
    virtual QString PrepareDestItem(const QString& destItemName) { return destItemName; }
    virtual void AfterConvertItem(int index) {}
    // The destination of the entry at the list index.
    virtual QString GetDestItemName(int listIndex) = 0;
};
