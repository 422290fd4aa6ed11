#pragma once

#include "platform/cli/UniField.h"

#include <QBitArray>
#include <QString>

#include <optional>
#include <vector>

class TUniConnection;
class TUniParams;

// What a statement writing a cached edit does.
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// Whether a select reads one table and nothing else, so that each of its
// rows is one row of that table: one name after FROM (with a correlation
// name or not), and at its top level no join, no second table, no
// subquery or table function in FROM, no union, intersect or except, no
// grouping and no DISTINCT. Subqueries elsewhere (in WHERE) do not count.
bool ReadsOneTable(const QString& sql);

// Writes the cached edits of a query's result back to the one table its
// select reads, one parameterised statement a row; each statement must
// change exactly one row, else it raises (as it does for any error of the
// driver). A row is found by a unique key of the table whose columns are
// all in the result, else by all its original values (large objects left
// out); a NULL is compared with IS NULL. Only the columns the driver names
// as columns of that table are written, and neither binary nor large-object
// ones.
class TUniTableUpdater {
public:
    // `sql` is the select; `columns` its result as the driver describes it.
    TUniTableUpdater(const QString& sql, std::vector<TUniColumnInfo> columns);
    ~TUniTableUpdater();
    TUniTableUpdater(const TUniTableUpdater&) = delete;
    TUniTableUpdater& operator=(const TUniTableUpdater&) = delete;

    // Whether any column of the result can be written.
    bool Updatable() const;
    bool FieldEditable(int index) const;
    // The table's qualified name in double quotes; empty when none.
    QString TableName() const;

    // `changed` marks the result columns to write.
    void Modify(TUniConnection& connection, const TUniRow& original, const TUniRow& current, const QBitArray& changed);
    void Insert(TUniConnection& connection, const TUniRow& current, const QBitArray& changed);
    void Delete(TUniConnection& connection, const TUniRow& original);

private:
    struct TBinding {
        QString Name;
        int Column;
        const TUniCell* Value;
    };
    // The result columns a row is found by: those of a unique key, else
    // every comparable one; read from the catalog once.
    const std::vector<int>& LocateColumns(TUniConnection& connection);
    std::optional<std::vector<int>> UniqueKeyColumns(TUniConnection& connection) const;
    int ColumnOf(const QString& baseColumn) const;
    QString Where(TUniConnection& connection, const TUniRow& original, std::vector<TBinding>& bindings);
    void Bind(TUniParams& params, const TBinding& binding) const;
    // Runs the statement; raises unless it changed exactly one row.
    void Run(TUniConnection& connection, TUpdateKind kind, const QString& sql, const std::vector<TBinding>& bindings);

    std::vector<TUniColumnInfo> m_columns;
    QString m_schema;
    QString m_table; // empty: the result cannot be written
    std::optional<std::vector<int>> m_locate;
};
