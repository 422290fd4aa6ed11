#pragma once

#include "core/rtti/UObject.h"

#include <QString>

#include <memory>

class TDBObjectFactory;
class TSqlExecutor;
class TStringList;
class TTableCreator;

// Creates target tables without the dialog, for many-tables runs: from a
// source table's mapped description or from a list of column types; the
// indexes of the last table are created later, after its rows are copied.
class TCreateDestTableCommand : public TObject {
    LVX_CLASS(TCreateDestTableCommand)
public:
    // A table creator of the side's kind, running on the side's executor.
    explicit TCreateDestTableCommand(const TDBObjectFactory& factory);
    ~TCreateDestTableCommand() override;

    // The source table (read from SourceDBObjectFactory's catalog) as a new
    // target table, without its indexes; returns the target table's name.
    // Database errors pass on.
    QString CreateMappedTable(const QString& sourceKind, const QString& sourceSchema, const QString& sourceTable,
                              const QString& targetKind, const QString& targetSchema, const QString& targetTable);
    // A table of name=type columns (a type left empty takes the kind's
    // default), names cleaned; returns the cleaned table name.
    QString CreateTableFromFields(const QString& schema, const QString& tableName, const TStringList& fields);
    // The indexes built for the last table.
    void CreateIndexes();

    TTableCreator& TableCreator() const { return *m_tableCreator; }

private:
    TSqlExecutor* m_sqlExecutor = nullptr; // not owned: the side's
    std::unique_ptr<TTableCreator> m_tableCreator;
};
