#pragma once

#include "conversion/session/USourceOptions.h"

#include <memory>

class TDBConvertObjectFactory;
class TDBObjectFactory;

// The query of a query source, line breaks included. Session key Sql: one
// INI line, every line break (CR LF, LF or a lone CR) stored as "{<br>}",
// each read back as CR LF.
class TSourceQueryOptions : public TDataConvertModel {
    LVX_CLASS(TSourceQueryOptions)
public:
    QString Sql;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The trimmed texts are equal.
    bool IsSame(const TDataConvertModel& other) const override;
};

// An SQL query of the source database as the source of a copy; its source
// name is "Data".
class TQuerySourceOptions : public TSourceOptions {
    LVX_CLASS(TQuerySourceOptions)
public:
    // On the process's source side; raises when it has none.
    TQuerySourceOptions();
    ~TQuerySourceOptions() override;

    TDBObjectFactory* const DBObjectFactory;
    TDBConvertObjectFactory* const ConvertObjectFactory;
    const std::unique_ptr<TSourceQueryOptions> QueryOptions;

    // Columns, then Sql.
    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    QString GetDescription() const override;

    std::unique_ptr<TTableStruct> NewTableStruct() override;
    std::unique_ptr<TDataReader> NewDataReader() override;
    // The query as it runs: trimmed, one trailing ";" removed.
    void ConfigDataReader() override;
    // The field names and types of the query as the reader runs it.
    void FillTableStruct() override;
    // The query; past 84 characters its first 80 and " ...".
    QString GetSourceDesc() const override;
    QString GetItemName() const override { return BaseName; }
    void SetItemName(const QString&) override {}
    void SetParam(const QString&, const QString&) override {}
    QString GetParam(const QString&) const override { return QString(); }

    QString GetSql() const;
    // The trimmed query without one trailing ";".
    QString GetRunSql() const;
};
