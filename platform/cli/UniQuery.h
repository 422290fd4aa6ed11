#pragma once

#include "platform/cli/UniDataSet.h"
#include "platform/cli/UniOptions.h"
#include "platform/cli/UniParams.h"
#include "platform/cli/UniTableUpdater.h"

#include <functional>

class TUniStatement;

// What ApplyUpdates does after a failure, as its OnUpdateError callback
// chooses: raise the message (uaFail, the default) or end quietly (uaAbort).
// Either way every edit stays cached and nothing was written.
enum TUpdateAction { uaFail, uaAbort };

// An SQL statement on a connection: parameters by name, preparation,
// execution, and its result set read as a TUniDataSet.
//
// Parameters: each ":name" in the text (outside literals, delimited
// identifiers and comments) is a parameter; a name used twice is one
// parameter bound to both places. Set values with ParamByName("name")
// .SetAsString(...) and friends; a cleared parameter with a data type is a
// typed NULL.
//
// Execute runs the statement once (or once per row of a parameter array:
// Params().SetValueCount(n), fill Values(0..n-1), Execute(n)); a statement
// that returns rows leaves the query open on them, like Open.
//
// Writing many rows fast: Prepare once, then set the values and Execute
// per row (or per array of rows) inside a transaction.
//
// Cached updates (SetCachedUpdates before the query opens): the result of
// a select that reads one table can be edited in memory (SetFieldValue,
// InsertRecord, DeleteRecord); ApplyUpdates writes every edit in one
// transaction (see TUniTableUpdater for how rows are found). Binary and
// large-object fields, fields that are no column of the table and every
// field of any other result are read-only.
class TUniQuery : public TUniDataSet {
public:
    explicit TUniQuery(TUniConnection* connection = nullptr);
    ~TUniQuery() override;

    QString ClassName() const override { return QStringLiteral("TUniQuery"); }

    // ---- The statement ------------------------------------------------------
    QString SQL() const { return m_sql; }
    // Closes and unprepares; the parameters follow the new text, keeping
    // the values of names that stay.
    void SetSQL(const QString& sql);
    TUniParams& Params() { return m_params; }
    TUniParam& ParamByName(const QString& name) { return m_params.ParamByName(name); }

    // ---- Options ----------------------------------------------------------------
    // RecordCount counts the whole result with "select count(*) from (SQL)".
    bool QueryRecCount() const { return m_queryRecCount; }
    void SetQueryRecCount(bool value) { m_queryRecCount = value; }
    // Provider-specific options by name, without regard to case ("FetchAll":
    // stored; rows are always fetched as they are read).
    QString SpecificOption(const QString& name) const { return m_specificOptions.Value(name); }
    void SetSpecificOption(const QString& name, const QString& value) { m_specificOptions.SetValue(name, value); }

    // ---- Running ------------------------------------------------------------------
    // Prepares the statement and has the server check it: a statement that
    // cannot run (a missing table or column, a syntax error) raises here.
    void Prepare();
    void UnPrepare();
    bool Prepared() const;
    // Runs the statement with the parameters' values; `iterations` > 1 runs
    // it once per row of the parameters' value arrays in one call. When rows
    // of an array fail it raises the driver's message and the failing rows'
    // numbers; which other rows were kept is the server's choice (DB2 runs
    // an array as one atomic statement by default), so a caller that must
    // go on past a bad row runs that array again row by row. An array of
    // more than 32767 rows (DB2's most for one execution) runs in parts of
    // that many, in order; the part in which rows fail is the last one run,
    // and RowsAffected counts the rows that ran without error.
    void Execute(int iterations = 1);
    // Runs the statement once with values[i] for its i-th marker (`count`
    // of them, one a marker) in place of the parameters' values, which stay
    // as they are. For statements whose markers each name a parameter of
    // their own (a name twice raises). The values are only read during the
    // call, never copied or referenced (a value may belong to another
    // thread that leaves it alone meanwhile); the bindings of a prepared
    // statement are kept from one run to the next where the values fit.
    void ExecuteValues(const TUniValue* values, qsizetype count);
    void ExecSQL() { Execute(); }
    // Runs a statement that returns rows and opens the query on them;
    // raises "Query does not return rows" for any other statement.
    void Open() override;
    // Rows changed by the last Execute; -1 when the driver cannot tell. For
    // an array: the rows of the array that ran without error.
    qint64 RowsAffected() const { return m_rowsAffected; }
    // With QueryRecCount: the rows of the whole result, counted by the
    // server once per open (raises the driver's message when the count
    // query fails). Without: the rows read so far.
    int RecordCount() override;

    // ---- Cached updates ---------------------------------------------------------
    bool CanModify() const override;
    bool CanModifyField(int index) const override;
    // Writes the cached edits in one transaction: deletes, then changes,
    // then inserts, each one statement that must change exactly one row.
    // On success the edits count as read; on any failure all is rolled
    // back, the edits stay cached, OnUpdateError is told, and its action
    // decides: false (uaAbort) or the failure raised (uaFail). The failure
    // of a changed or inserted record names it by its number and the
    // fields it writes ("Record 3, column "AMOUNT": ...").
    // It never reads further: every edit is of a record read already, and a
    // later row may be slow to read or fail. The open cursor goes on where
    // the driver keeps it at the end of the transaction (DB2's CLI and
    // psqlODBC keep it at a commit, close it at a rollback); where it is
    // closed, the records read become the whole result, and a failure's
    // message says that the rest can no longer be read. Stopped (the
    // connection's CancelRunning), it rolls back as after a failure, and the
    // message is StoppedWritingText(), naming no record.
    bool ApplyUpdates();
    static QString StoppedWritingText();
    std::function<void(const QString& message, TUpdateKind kind, TUpdateAction& action)> OnUpdateError;

protected:
    void ReleaseStatements() override;
    void CloseCursor() override;
    // The statement with its cursor, the writer of the cached edits and the
    // count of the result.
    std::unique_ptr<TOwnState> SetAsideOwn() override;
    void RestoreOwn(std::unique_ptr<TOwnState> state) override;

private:
    struct TQueryState;
    TUniStatement& Statement();
    // Runs a statement through `execute` (which tells whether it left a
    // result open) and opens the query on its result.
    void Run(const std::function<bool(TUniStatement&)>& execute);
    QString CountSql() const;
    // Runs `write` for kept record `recNo`; its failure is raised again
    // naming the record and the columns it writes, as the grid shows them.
    void WriteRecord(int recNo, const std::function<void()>& write);

    QString m_sql;
    QString m_odbcSql;
    QStringList m_markerNames;
    TUniParams m_params;
    bool m_queryRecCount = false;
    TUniOptions m_specificOptions;
    std::unique_ptr<TUniStatement> m_statement;
    qint64 m_rowsAffected = -1;
    int m_recordCount = -1;                      // the counted rows of the open result; -1 until counted
    std::unique_ptr<TUniTableUpdater> m_updater; // of the open result, with cached updates
};
