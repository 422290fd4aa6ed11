#pragma once

#include "conversion/session/USourceOptions.h"
#include "core/text/UStringList.h"

#include <memory>

class TDBConvertObjectFactory;
class TDBHelper;
class TDBObjectFactory;
class TUniDBReader;

// The schema of a table source and the tables (and, with ShowViews, the
// views) it lists. Session keys SourceSchema (legacy Schema) and ShowViews.
class TSourceSchemaOptions : public TDataConvertModel {
    LVX_CLASS(TSourceSchemaOptions)
public:
    // Starts at the source side's current schema, its tables listed.
    TSourceSchemaOptions();

    QString SourceSchema;
    bool ShowViews = false;
    // The schema's tables, then its views when ShowViews holds.
    TStringList Tables;
    // The process's source side; not owned.
    TDBObjectFactory* const DBObjectFactory;

    void SaveToFile(const QString& fileName, const QString& section) override;
    // An empty SourceSchema reads the legacy Schema (the schema stays as it
    // is when neither has one); then the list is rebuilt.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    void RefreshTables();
};

// The table of a table source, with copies of the schema and the ShowViews
// flag for the table list. Session key SourceTable (legacy Table).
class TSourceTableOptions : public TDataConvertModel {
    LVX_CLASS(TSourceTableOptions)
public:
    QString SourceTable;
    QString Schema;
    bool ShowViews = false;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};

// A table of the source database as the source of a copy: the reader runs
// a SELECT of the chosen columns, so DataReader is the reader itself. Names
// reach SQL only through the side's dialect (delimited identifiers).
class TTableSourceOptions : public TSourceOptions {
    LVX_CLASS(TTableSourceOptions)
public:
    // On the process's source side (SourceDBObjectFactory and
    // SourceConvertObjectFactory); raises when it has none.
    TTableSourceOptions();
    ~TTableSourceOptions() override;

    TDBObjectFactory* const DBObjectFactory;
    TDBConvertObjectFactory* const ConvertObjectFactory;
    const std::unique_ptr<TSourceSchemaOptions> SchemaOptions;
    const std::unique_ptr<TSourceTableOptions> TableOptions;
    // Read back only from an "unload" section; empty in this program.
    TStringList SelectedFields;
    // The source side's dialect.
    const std::unique_ptr<TDBHelper> DBHelper;

    // Columns, then SourceSchema, ShowViews, SourceTable and SelectedFields.
    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // Adds the structure's field types and column types.
    QString GetDescription() const override;

    std::unique_ptr<TTableStruct> NewTableStruct() override;
    std::unique_ptr<TDataReader> NewDataReader() override;
    // The reader itself: its SELECT already names the chosen columns.
    TDataReader* DataReader() override;
    void ConfigDataReader() override;
    // Every column of the table, for the column list and the samples.
    void ConfigDataReaderForSample() override;
    // The table's structure; its field names are the chosen ones once the
    // reader has given the column names.
    void FillTableStruct() override;
    // "DB: " + the connection + ", Table: " + [schema "."] table.
    QString GetSourceDesc() const override;
    QString GetItemName() const override;
    void SetItemName(const QString& name) override;
    // No parameters are kept.
    void SetParam(const QString&, const QString&) override {}
    QString GetParam(const QString&) const override { return QString(); }

    // "select " + the chosen columns + " from " + the qualified table.
    virtual QString GetSelectSql();

    QString GetSchemaName() const;
    // Also the table options' copy.
    void SetSchemaName(const QString& schema);
    QString GetTableName() const;
    void SetTableName(const QString& table);
    // The source side's kind ("DB2").
    QString GetSourceDBType() const;
    // SelectedFields when it has entries, else the chosen columns' names.
    TStringList GetSelectedFields() const;

private:
    TUniDBReader& DBReader();
    void ConfigReader(const QString& sql);
};
