#pragma once

#include "conversion/session/UDestOptions.h"
#include "core/protocols/UDataConvertModel.h"

#include <memory>

class TDestSetContainOptions;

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

// The destination set of one item: everything forwards to the destination
// options, made for the item type by the session object factory.
class T1ItemDestSetOptions : public TDestSetOptions {
    LVX_CLASS(T1ItemDestSetOptions)
public:
    explicit T1ItemDestSetOptions(const QString& itemType);

    void SaveToFile(const QString& fileName, const QString& section) override;
    // Reads the destination options, then runs their AfterLoad.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // The one item stays as configured.
    void SelectItem(const QString&) override {}
    QString GetDestDesc() override;
};

// A container receiving one destination item per source item (a target
// schema): only the container is saved; the destination options describe
// the selected item.
class TNItemDestSetOptions : public TDestSetOptions {
    LVX_CLASS(TNItemDestSetOptions)
public:
    explicit TNItemDestSetOptions(const QString& itemType);
    ~TNItemDestSetOptions() override;

    // Made for the item type by the session object factory; owned.
    std::unique_ptr<TDestSetContainOptions> ContainOptions;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    void AfterLoad() override;
    // The container cleans the name and configures the destination options
    // for it; then their AfterLoad runs.
    void SelectItem(const QString& itemName) override;
    // The container's name.
    QString GetDestDesc() override;
};
