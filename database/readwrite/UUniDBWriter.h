#pragma once

#include "database/readwrite/UDBWriter.h"
#include "platform/cli/FieldType.h"
#include "platform/cli/UniParams.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class TDBHelper;
class TWorkerThread;
class TUniConnection;
class TUniQuery;

// The database writer over the database-access layer: one statement per
// item (TSqlCreator's INSERT, UPDATE or upsert by the load type), prepared
// once, with one parameter per written column, executed once per row inside
// transactions committed every GetCommitInterval rows.
//
// Values arrive as texts (a null QString is SQL NULL) and are bound by the
// column's field type:
// - NULL, and the column's NULLIF text, bind a typed NULL; an empty text
//   stays an empty text in text columns; the texts "null" and "(null)" are
//   ordinary texts;
// - integers as integers; BIGINT and DECIMAL as their digits, never through
//   a floating-point number; floats as doubles; numbers are normalised
//   first ("(42)" is 42; "", "-", "--", "N/A" bind NULL);
// - dates, times and time stamps as text through the column's date format
//   (TSqlCreator::FormatDateValue); the zero dates bind NULL;
// - binary columns from the hex text the database readers give of a
//   binary source column, back to the same bytes; from any other source
//   the text's own bytes (UTF-8);
// - large objects and everything else as text.
//
// "Replace" has the statement prepared, so checked by the server, before
// it deletes every row of the table, so a statement that cannot run fails
// the item while the table is still whole. Each row runs on its own: a row
// that fails raises its statement error (the SQL, CR LF, CR LF, the
// database's message) and the rows around it are kept and committed.
//
// Queued (StartQueue, for the engine): an INSERT without large objects
// writes the rows up to the next commit as multi-row INSERT statements
// (one server round trip for many rows instead of one a row). A failing
// multi-row statement writes nothing, so its rows are tried again in
// smaller statements and finally one by one with the single-row statement,
// in row order: every row ends written or failed exactly as row by row,
// with the same message, and rows after a failure the caller stops at are
// never written. Update and Upsert stay row by row.
//
// A full queue sent (SendQueue) is written on a thread of its own (one for
// the writer's rows, from the first queue sent to Finish) with its own
// statements while the next rows are read, converted and queued on the
// caller's: the server works on one block while the client prepares the
// next. Only this writer's statements and commits on its connection run on
// that thread; it logs nothing and reports nothing. A block without
// failures it commits itself, so reading never waits for a commit; a block
// with failures AwaitQueue commits on the caller's thread once they are
// reported, so a failure report that raises leaves the block to be rolled
// back as when it was written at once. A failing commit is raised by
// AwaitQueue either way. Every other call waits for the block first.
//
// A failure that takes the transaction with it (the connection lost, the
// server rolling the transaction back, a commit that fails) raises with
// Exception::TransactionLost, from Write and WriteQueue alike, and is never
// handed to a queue's failure callback nor tried again row by row: the
// rows since the last commit are gone, the writer holds no transaction any
// more, and GetCommittedCount tells how many rows are in the table (and
// GetInDoubtCount how many more may be, after a commit whose connection
// broke). A failure that no row can cure (FailsEveryRow: the table
// dropped, a privilege revoked, a full disk or table space, a lock another
// session held too long, the server's time limit, a deadlock) is never
// handed to a queue's failure callback either: it raises, and the caller
// ends the rows.
class TUniDBWriter : public TDBWriter {
    LVX_CLASS(TUniDBWriter)
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    // The connection to write to (not owned) and the dialect of its provider.
    void SetConnection(TUniConnection* connection);
    TUniConnection* Connection() const;

    void BeforeWork() override;
    // Commit, then Finish.
    void AfterWork() override;
    void SetValue(int columnIndex, const QString& value) override;
    void Write() override;
    // "To Table: " + the qualified table name.
    QString GetDesc() override;
    bool StartQueue() override;
    bool QueueFull() override;
    void WriteQueue(const TQueueFailure& onFailure) override;
    bool SendQueue(int failuresAllowed) override;
    bool SentQueueWritten() override;
    void AwaitQueue(const TQueueFailure& onFailure) override;
    void CommitNoMore() override;

    // Rows may be queued when the engine asks; false keeps every row on its own.
    bool QueueRows = true;
    // Multi-row statements run since BeforeWork.
    int RowsStatementsRun() const { return m_rowsStatementsRun; }

    // Rolls back what is not committed and unprepares; never raises (a
    // connection that is gone has nothing left to release).
    void AbortWork() override;
    qint64 GetCommittedCount() override { return m_committedCount; }
    qint64 GetInDoubtCount() override { return m_inDoubtCount; }
    // Update rows whose key found no row; they count as neither written nor failed.
    qint64 GetUnmatchedCount() override { return m_unmatchedCount; }

    TUniQuery& Query() const { return *m_query; }
    // Rows passed to Write since BeforeWork, failed ones included.
    int WrittenCount() const { return m_writtenCount; }

protected:
    // Rolls back and unprepares whatever an earlier run left, then prepares
    // the statement (checked by the server), starts the transaction and
    // looks the parameters up.
    virtual void Prepare();
    // Commits the open transaction; the statement is unprepared after.
    virtual void Commit();
    // Statements with large-object parameters run without preparation.
    virtual bool CanPrepare();
    virtual void BeforeDelete() {}
    virtual void AfterDelete() {}
    // Rolls back a transaction still open and unprepares.
    virtual void Finish();

    // Set in BeforeDelete to leave out the delete and the preparation.
    bool SkipPrepare = false;

private:
    enum class TBindKind { Text, Integer, Boolean, Float, Decimal, LargeInt, Date, TextLob, Binary };
    struct TBinding {
        TUniParam* Param = nullptr;
        TFieldType FieldType = ftUnknown;
        TBindKind Kind = TBindKind::Text;
        // The parameter is the text argument of the dialect's date function.
        bool DateFunction = false;
        // The value is bytes as hexadecimal digits, not a text.
        bool HexValue = false;
        QString FieldName;
    };

    struct TRowsStatement {
        std::unique_ptr<TUniQuery> Query;
        // Of the single-row statement: the parameter of each column.
        std::vector<TUniParam*> Params;
    };

    TDBHelper& Helper() const;
    TUniConnection& CheckedConnection() const;
    void PrepareStatement();
    // Has the server check the statement, and leaves it unprepared.
    void CheckStatement();
    void StartWriting();
    void DeleteRows();
    // Binds the value into `target`: the column's parameter, or the
    // column's place in the queue.
    void BindValue(int columnIndex, const TBinding& binding, const QString& value, TUniValue& target);
    // The column's place in the queue for the row being set.
    TUniValue& QueuedValue(int columnIndex);
    QString NumberText(int columnIndex, const QString& trimmed);
    // As a wide text on a connection with UseUnicode.
    void BindText(TUniValue& param, const QString& text) const;
    static QString StatementErrorText(const QString& sql, const std::exception& error);
    [[noreturn]] void RaiseStatementError(const QString& sql, const std::exception& error) const;
    // Logs the date values of a failing row among the first twenty.
    void LogFailedDates(int writtenCount, QString& dateLog) const;

    // ---- The queue ----
    enum class TRowOutcome { Written, Refused, Stopped };
    // The rows queued for one block.
    struct TQueue {
        // m_fieldCount values a row, row-major, and each row's date log.
        std::vector<TUniValue> Values;
        std::vector<QString> DateLogs;
        int Count = 0;
        // Rows it takes: up to the next commit.
        int Room = 0;
        // The written count of its first row.
        int FirstCount = 0;
    };
    // Writes the rows of the queue in order, in statements of at most
    // `statementRows` rows, finding the failing rows of a statement that
    // fails; counts the failures (side-by-side ones once). False when
    // onFailure said stop.
    bool WriteQueuedRows(TQueue& queue, int statementRows, const TQueueFailure& onFailure, int& failures);
    // The rows in one multi-row statement; false when it failed.
    bool ExecuteQueuedRows(const TQueue& queue, int from, int count);
    // One row with the single-row statement.
    TRowOutcome WriteQueuedRow(TQueue& queue, int row, const TQueueFailure& onFailure);
    TRowsStatement& RowsStatement(int rows);
    // Rows a statement may take: on the sending thread only the sizes whose
    // statement was made before it started.
    int FitRows(int rows) const;
    void ClearQueue(TQueue& queue);
    // The next queues' statement size follows the failures of the last ones.
    void NoteFailures(int failures, int rows);
    // After a queue's rows: when they stopped at a row, the written count
    // goes back to it and the rows queued since are dropped; otherwise the
    // commit of the interval's last row, unless that row failed.
    void EndQueue(int firstCount, int rows, int stoppedAt, bool lastFailed);
    // The rows of a queue end with the last row of a commit interval.
    bool EndsInterval(int firstCount, int rows) const;

    // ---- The sent queue ----
    // What the sending thread needs and must not make itself: the
    // statements of the sizes it may use and its own single-row statement
    // (the caller's thread binds the next rows into the writer's). False
    // when the single-row statement cannot be prepared.
    bool PrepareSending();
    // On the sending thread: writes the sent queue, keeps its failures.
    void WriteSentQueue();
    // Waits for a sent queue, forgetting its outcome (the run ends anyway).
    void DropSentQueue();
    void EndSending();

    // ---- Commits and the loss of the transaction ----
    // Commits the open transaction and counts its rows as committed; a
    // failing commit loses them.
    void CommitRows();
    // The periodic commit inside the rows, and the next transaction.
    void CommitAndContinue();
    // A row or rows executed without error, not yet committed.
    void CountWritten(int rows);
    // Raises `failure` as it is when it lost the transaction, after
    // dropping what the transaction held; returns otherwise.
    void RaiseIfTransactionLost(const std::exception& failure);

    std::unique_ptr<TUniQuery> m_query;
    std::unique_ptr<TDBHelper> m_dbHelper;
    QString m_providerName;
    // The date values of the row being built, for the error log of the
    // first rows.
    QString m_dateLog;
    int m_writtenCount = 0;
    // Rows executed without error: committed, and since the last commit.
    qint64 m_committedCount = 0;
    qint64 m_uncommittedCount = 0;
    // The rows of a commit whose connection broke while it ran.
    qint64 m_inDoubtCount = 0;
    qint64 m_unmatchedCount = 0;
    // The load type is Update: a row may match no row of the table.
    bool m_updating = false;
    int m_fieldCount = 0;
    int m_commitInterval = 1000;
    bool m_useTransaction = true;
    bool m_useUnicode = false;
    std::vector<TBinding> m_bindings;

    bool m_queueing = false;
    // Rows of one multi-row statement at most (the layer's marker and text limits).
    int m_statementRows = 0;
    // The rows Write queues, and the rows sent before them.
    TQueue m_queue;
    TQueue m_sent;
    int m_rowsStatementsRun = 0;
    // Failures a row in the last queues, from which their statements' size follows.
    double m_failureRate = 0;
    // Multi-row statements by their row count.
    std::map<int, TRowsStatement> m_rowsStatements;

    // The thread that writes sent queues, from the first one sent until
    // Finish; made and ended on the caller's thread.
    std::unique_ptr<TWorkerThread> m_sender;
    // A sent queue is on its way (not yet awaited); the caller's thread only.
    bool m_sending = false;
    // A sent queue is being written: the queue functions run on the sending thread.
    bool m_inBackground = false;
    // The sending thread committed the sent queue (it had no failures).
    bool m_sentCommitted = false;
    // The caller gave the sent queue up: the sending thread commits nothing.
    std::atomic<bool> m_dropSent{false};
    // The failures the sent rows may have before they stop, and the row they stopped at (-1: none).
    int m_sentFailuresAllowed = 0;
    int m_sentStoppedAt = -1;
    // Its failed rows and their messages, in row order.
    std::vector<std::pair<int, QString>> m_sentFailures;
    // The statement texts a sent queue may use, by row count.
    std::map<int, QString> m_rowsSql;
    // The single-row statement of a sent queue's rows, its parameters by column.
    TRowsStatement m_rowStatement;
    bool m_sendingRefused = false;
};
