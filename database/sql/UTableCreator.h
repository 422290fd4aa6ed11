#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "database/dictionary/UFieldInfo.h"
#include "platform/Exception.h"

#include <QString>

#include <memory>

class TDBHelper;
class TSqlExecutor;
class TTableInfo;

// Raised by TTableCreator::CreateTable when the table was created but one of
// its indexes was not: the table exists, so callers that report on it tell
// it as created. The message names the failing statement, a line break and
// the database's message; the indexes after it were not run.
class EIndexCreateError : public Exception {
public:
    EIndexCreateError(const QString& statement, const QString& databaseMessage)
        : Exception(statement + QStringLiteral("\r\n") + databaseMessage), Statement(statement),
          DatabaseMessage(databaseMessage)
    {
    }
    QString Statement;
    QString DatabaseMessage;
};

// Turns a table description into a CREATE TABLE statement (with its
// primary-key constraint) and CREATE INDEX statements, runs them through a
// side's executor, and owns the name rules used wherever a table, column
// or index name is proposed or checked. What differs per database kind
// (column types, LOB types, DEFAULT and identity clauses, name case, which
// dialog features exist) comes from the kind's subclass, made by name
// through TDBObjectFactory::CreateTableCreator.
//
// Made in two phases: the constructor, then Initialize(), which calls the
// kind's overrides (types, LOB types, dialect helper) and is called by the
// factory.
class TTableCreator : public TObject {
    LVX_CLASS(TTableCreator)
public:
    TTableCreator();
    ~TTableCreator() override;
    TTableCreator(const TTableCreator&) = delete;
    TTableCreator& operator=(const TTableCreator&) = delete;

    // Fills the type lists and the name-rule characters, lets config.ini's
    // DefaultFieldType replace the kind's default, makes the dialect helper.
    void Initialize();

    // Not owned; set before BuildSql and the runs.
    void SetSqlExecutor(TSqlExecutor* executor) { m_sqlExecutor = executor; }
    TSqlExecutor* SqlExecutor() const { return m_sqlExecutor; }
    // Not owned. BuildSql marks its key and unique columns not null in it.
    void SetTableInfo(TTableInfo* tableInfo) { m_tableInfo = tableInfo; }
    TTableInfo* TableInfo() const { return m_tableInfo; }
    TDBHelper& DBHelper() const;

    // CreateSql and IndexSqls from the description.
    void BuildSql();
    // BuildSql, then CREATE TABLE, then (when it ran) each index in order.
    // A failing CREATE TABLE raises the database's message; a failing index
    // raises EIndexCreateError. False only when the executor reports failure
    // without raising (then no index runs).
    bool CreateTable();
    // BuildSql and CREATE TABLE only; the indexes wait for CreateIndexes.
    void CreateTableOnly();
    // Runs the index texts of the last BuildSql; the first failure raises.
    void CreateIndexes();
    // CreateSql, CR LF, then each index text followed by CR LF.
    QString GetSql() const;

    // The keyword an unquoted default value spells, as a DEFAULT clause
    // writes it (CURRENT DATE, CURRENT TIME and CURRENT TIMESTAMP in either
    // spelling become CURRENT_DATE...; NULL); empty for any other value. A
    // default in single quotes is a text, never a keyword.
    static QString DefaultKeyword(const QString& value);

    // A proposed name made acceptable: trimmed, quote and special characters
    // removed, separators to "_", cut to the limit, in the kind's case.
    QString CleanTableName(const QString& name) const;
    QString CleanFieldName(const QString& name) const;
    // The message that refuses a name, empty when it is acceptable.
    QString CheckTableName(const QString& name) const;
    QString CheckFieldName(const QString& name) const;
    QString CheckIndexName(const QString& name) const;

    // ---- Per kind --------------------------------------------------------
    // The type text written for a column type; unchanged here.
    virtual QString MapFieldType(const QString& type) const;
    // The DEFAULT clause of the column in FieldInfo.
    virtual QString GetDefaultClause() const = 0;
    virtual QString GetIdentityClause() const = 0;
    // Text after the closing parenthesis of CREATE TABLE; empty here.
    virtual QString GetTableSuffix() const;
    // False: index names get "_" + the table name unless they end with it.
    virtual bool KeepIndexNames() const;
    virtual int GetMaxTableNameLength() const;
    // Also the limit of index and constraint names.
    virtual int GetMaxFieldNameLength() const;
    virtual QString NormalizeName(const QString& name) const;
    // Which columns and pages the Create Table dialog shows.
    virtual bool SupportsAutoIncrement() const;
    virtual bool SupportsDefaultValue() const;
    virtual bool SupportsNotNull() const;
    virtual bool SupportsIndexes() const;

    QString CreateSql;
    TStringList IndexSqls;
    // Characters cleaning removes (quotes, then specials) or turns into "_"
    // (separators, then full-width parentheses); the checks refuse the
    // specials and separators.
    TStringList QuoteChars;
    TStringList SpecialChars;
    TStringList Separators;
    TStringList FullWidthParens;
    TFieldInfo FieldInfo;
    // The type of a column that has none.
    QString DefaultFieldType;
    // The types the Create Table dialog offers.
    TStringList FieldTypeList;
    // The types that may not be part of a primary key.
    TStringList LobTypes;

protected:
    virtual std::unique_ptr<TDBHelper> CreateDBHelper() const = 0;
    // Fill FieldTypeList and DefaultFieldType, and LobTypes.
    virtual void FillFieldTypes() = 0;
    virtual void FillLobTypes() = 0;

private:
    QString BuildCreateSql();
    void BuildIndexSqls();
    void MarkNotNullColumns();
    QString ColumnLine();
    QString MakeIndexName(const QString& name) const;
    QString CleanName(const QString& name, int maxLength) const;
    QString CheckName(const QString& name, const QString& what, int maxLength) const;
    bool IsKeyColumn(const QString& column) const;
    TSqlExecutor& Executor() const;
    TTableInfo& Info() const;

    TTableInfo* m_tableInfo = nullptr;     // not owned
    TSqlExecutor* m_sqlExecutor = nullptr; // not owned
    std::unique_ptr<TDBHelper> m_dbHelper;
};
