#pragma once

#include "conversion/session/USourceSetChoiceOptions.h"
#include "core/text/UStringList.h"

#include <memory>

class TSourceSchemaOptions;

// The chosen items of a schema, in the order of the page's grid. Session
// key SelectedItems (one comma-delimited text), with the fallbacks Tables,
// Collections and the item map's TableMaps.
class TSourceItemsOptions : public TDataConvertModel {
    LVX_CLASS(TSourceItemsOptions)
public:
    TStringList SelectedItems;

    void SaveToFile(const QString& fileName, const QString& section) override;
    // SelectedItems is read as written, so a single quoted name ("MY
    // TABLE") keeps its quotes for the list to take them off.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    void SetSelectedItems(const TStringList& items) { SelectedItems = items; }
};

// The tables (and views) chosen in one source schema as the items of a set.
class TSchemaChoiceOptions : public TSourceSetChoiceOptions {
    LVX_CLASS(TSchemaChoiceOptions)
public:
    TSchemaChoiceOptions();
    ~TSchemaChoiceOptions() override;

    const std::unique_ptr<TSourceSchemaOptions> SchemaOptions;
    const std::unique_ptr<TSourceItemsOptions> ItemsOptions;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    QString GetFirstItem() override;
    int GetItemCount() override;
    // The source (a TTableSourceOptions) reads chosen table i of the schema.
    void ConfigItem(TSourceOptions& sourceOptions, int index) override;
    // The chosen item of that name, else the first equal to it without
    // regard to case.
    int IndexOfItem(const QString& name) override;
    const TStringList& GetItems() override;
    // The schema, or the source database's name when it has none.
    QString GetSetName() override;
};
