#pragma once

#include "core/rtti/UObject.h"

#include <memory>

class TCreateTableCommand;
class TSourceOptions;
class TSqlExecutor;
class TTableCreateHelper;
class TTableCreator;

// What the target page's New Table button runs: the Create Table dialog on
// the target side, prefilled from the copy's source (a table: its own
// description mapped to the target kind; a query: its result columns with
// mapped types), in the page's schema.
class TDestTableCreator : public TObject {
    LVX_CLASS(TDestTableCreator)
public:
    // On the process's target side.
    TDestTableCreator();
    ~TDestTableCreator() override;

    // The target side's kind.
    QString Kind;
    // Set by the page before each creation.
    QString SchemaName;
    // Not owned.
    TSourceOptions* SourceOptions = nullptr;

    void SetSourceOptions(TSourceOptions* sourceOptions) { SourceOptions = sourceOptions; }
    // True when the user created a table; errors of the source's catalog
    // or query pass to the caller.
    bool CreateTable();
    // The table name in the dialog, after CreateTable gave true.
    QString GetTableName() const;
    TCreateTableCommand& Command() const { return *m_command; }

private:
    std::unique_ptr<TCreateTableCommand> m_command;
    std::unique_ptr<TTableCreateHelper> m_helper;
    std::unique_ptr<TTableCreator> m_tableCreator;
    // Not owned.
    TSqlExecutor* m_executor = nullptr;
};
