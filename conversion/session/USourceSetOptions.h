#pragma once

#include "conversion/session/USourceOptions.h"
#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

#include <memory>

class TSourceSetChoiceOptions;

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
    // Makes SourceOptions name item i without reading it (the one item of a
    // one-item set already is), so that what fails before the item is
    // selected is reported under the item's own name.
    virtual void NameItem(int) {}
    virtual int GetItemCount() = 0;
    // What the source side is, for the session's description: the source
    // item of a one-item set, the container (the schema) of a many-item set.
    virtual QString GetItemName() = 0;
};

// The source set of one item: everything forwards to the source options,
// made for the item type by the session object factory.
class T1ItemSourceSetOptions : public TSourceSetOptions {
    LVX_CLASS(T1ItemSourceSetOptions)
public:
    explicit T1ItemSourceSetOptions(const QString& itemType);

    void SaveToFile(const QString& fileName, const QString& section) override;
    // Reads the source options, then runs their AfterLoad.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    void SelectItem(int) override {}
    int GetItemCount() override { return 1; }
    // The source options' GetSourceDesc.
    QString GetItemName() override;
};

// A set of items chosen from a container, copied into one destination item
// ("SetTypeNTo1") or into as many ("SetTypeNToN"). The choice options keep
// which items; the source options describe one of them at a time.
class TNItemSourceSetOptions : public TSourceSetOptions {
    LVX_CLASS(TNItemSourceSetOptions)
public:
    TNItemSourceSetOptions(const QString& itemType, const QString& setType);
    ~TNItemSourceSetOptions() override;

    const QString SetType;
    // Made for the item type by the session object factory; owned.
    std::unique_ptr<TSourceSetChoiceOptions> ChoiceOptions;

    // The choice; the source options too (their column selection) for
    // file items and for "SetTypeNTo1".
    void SaveToFile(const QString& fileName, const QString& section) override;
    // As saving; then the source options name the first chosen item and
    // run their AfterLoad.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The choices are the same and, for file items only, the source options.
    bool IsSame(const TDataConvertModel& other) const override;
    void AfterLoad() override;
    void SetConvertedItems(const TStringList& items) override;
    // The source options describe chosen item i; an N-to-N copy reads every
    // column of every item, so the column selection is cleared.
    void SelectItem(int index) override;
    void NameItem(int index) override;
    int GetItemCount() override;
    // The container's name.
    QString GetItemName() override;

    int IndexOfItem(const QString& name);
    // The chosen items; owned by the choice.
    const TStringList& GetChoiceItems();
    QString ToDestItemName(const QString& sourceItemName);

private:
    // The source options are part of what is saved.
    bool SavesSourceOptions() const;
};
