#pragma once

#include "conversion/session/UDestSetContainOptions.h"
#include "core/text/UStringList.h"

#include <memory>

class TDBObjectFactory;
class TDestSchemaOptions;

// One load type for every table of a set: "Replace", "Append", "Struct
// Only" or none. Session key LoadType as text; the older "0" and "1" read
// as "Replace" and "Append".
class TDestBatchDBOptions : public TDataConvertModel {
    LVX_CLASS(TDestBatchDBOptions)
public:
    QString LoadType;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};

// A target schema as the container of a set's tables: each item becomes
// the same-named table of the schema, loaded by the set's load type.
class TSchemaContainOptions : public TDestSetContainOptions {
    LVX_CLASS(TSchemaContainOptions)
public:
    // On the process's target side; its schema's tables listed.
    TSchemaContainOptions();
    ~TSchemaContainOptions() override;

    TDBObjectFactory* const DBObjectFactory;
    const std::unique_ptr<TDestSchemaOptions> SchemaOptions;
    const std::unique_ptr<TDestBatchDBOptions> BatchOptions;
    // The schema's tables.
    TStringList Tables;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // Lists the schema's tables again.
    void AfterLoad() override;
    // The destination (a TTableDestOptions) writes into the named table of
    // the schema with the set's load type; its field list starts empty and
    // its structure follows the table.
    void ConfigItem(TDestOptions& destOptions, const QString& itemName) override;
    // No table of the schema is the name's (ExistingItemName).
    bool IsNewItem(const QString& name) override;
    // The schema's table of that name as the catalog spells it: the same
    // name, else the one equal to it without regard to case; empty when
    // none is, or when two or more are (Ab and AB for ab).
    QString ExistingItemName(const QString& name) const;
    // The schema, or the target database's name when it has none.
    QString GetSetName() override;
};
