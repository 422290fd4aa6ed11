#pragma once

#include "conversion/engine/UIterativeConverter.h"
#include "core/protocols/UDataWriter.h"

#include <QString>

#include <functional>
#include <vector>

class TBadFileCreator;
class TConvertItem;
class TDataReader;

// Copies the rows of one item from its reader to its writer, column by
// column as text. A value that cannot be read counts as a failed record; a
// value that cannot be set or a row that cannot be written also goes to the
// rejected-row file. Failed records never end the item: only Stop or the
// error limit do.
//
// A writer that queues rows (TDataWriter::StartQueue) gets them written in
// blocks: each queued row keeps its position text and raw values, and the
// rows of a block that fail are reported when the block is written, in row
// order and exactly as a failed Write of that row: the same counts, texts,
// rejected rows, log lines and error limit. A failure of the engine's own
// (a value that cannot be read or set) first has the rows before it
// written, so the order of failures stays the order of the rows.
//
// A full block is sent (but to a shared writer): the writer writes it
// while the engine reads, converts and queues the next one, stopping where
// the error limit would, and its failures are reported, and the block
// committed, as soon as it is done and before anything after it is written
// or reported, so the order stays the same.
//
//     TGridDataConverter converter;
//     converter.ConvertItem = &session.ConvertItem();   // configured per item
//     converter.Execute();                               // raises when the item fails
//     converter.FinishSharedWriter();                    // after the last item run
class TGridDataConverter : public TIterativeConverter {
    LVX_CLASS(TGridDataConverter)
public:
    // The session's item; not owned.
    TConvertItem* ConvertItem = nullptr;
    qint32 ColumnCount = 0;

    // Ends a shared writer that is still open (a stopped run, a last item
    // that failed, an item that never ran): the writer that started always
    // gets its AfterWork. A failing AfterWork is reported through the
    // status and raised: its rows since the last commit were not written.
    // Nothing when no shared writer is open.
    void FinishSharedWriter();
    // An item that converts nothing starts from a clean status.
    void ResetStatus();

    // A stop (Stop) rolls back the rows not yet committed instead of
    // committing them, as a termination signal asks; the item then counts
    // only the committed rows. Cleared by nothing but the caller.
    bool RollBackOnStop = false;
    // Stop with RollBackOnStop, from the moment of the call: a block the
    // writer is writing meanwhile is rolled back with the rest, not
    // committed after the stop.
    void StopRollingBack();
    // Rows of the last item that failed that are in the destination (those
    // committed before the failure); 0 when its writer never started.
    qint32 CommittedRows() const { return m_committedRows; }
    // Rows of that item whose commit is in doubt (the connection broke
    // while it ran): in the destination or not, beyond CommittedRows.
    qint32 InDoubtRows() const { return m_inDoubtRows; }

protected:
    // Taken from ConvertItem in Init, the one way they are set; not owned.
    TDataReader* Reader = nullptr;
    TDataWriter* Writer = nullptr;
    TBadFileCreator* BadFileCreator = nullptr;

    void Init() override;
    void StartConvert() override;
    void EndConvert() override;
    void Finalize() override;
    // Reports the failure through the status (when nothing reported it
    // yet), rolls back and releases the item's writer (a shared one only
    // when no row can follow anyway) and takes the committed rows as the
    // item's converted rows.
    void AbortConvert(const std::exception& failure) override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    void CalcTotalRows() override;
    int GetRecordIndex() override;

private:
    struct TQueuedRow {
        int RecordIndex = 0;
        // The row the reader's position text names (the text is made only
        // for a row that fails).
        int PositionRow = 0;
        std::vector<QString> Values;
        // The reader's message for a value it could not give (empty: none).
        std::vector<QString> ValueErrors;
    };

    [[noreturn]] static void RaiseAfterWorkFailure(const std::exception& failure);
    // A failure after which no row can be written (a lost transaction, a
    // commit in doubt, a statement that cannot run any more), with what it
    // means for the rows.
    [[noreturn]] static void RaiseWritingEnded(const std::exception& failure);
    // Has the writer write (WriteQueue) or finish (AwaitQueue) the first
    // `count` of `rows` and reports those that failed; the row at which the
    // error limit was reached, -1 when it was not.
    int HandToWriter(void (TDataWriter::*hand)(const TDataWriter::TQueueFailure&), const std::vector<TQueuedRow>& rows,
                     int count);
    // A full queue: sent to the writer, or written when it cannot be sent.
    void SendQueuedRows();
    // Reports the failures of the block sent last, once the writer is done
    // with it; false when the error limit was reached before the current
    // record, so the item ends without it.
    bool AwaitSentRows(bool atEnd);
    // The error limit was reached at this record: true when the item ends
    // here rather than at the loop's own check.
    bool EndAtLimit(int limitRecord, bool atEnd);
    void ReportQueuedFailure(const TQueuedRow& row, const QString& message);
    // The writer gives up its uncommitted rows (and the engine its queued
    // ones); the item counts the rows the writer committed.
    void DropUncommittedRows(bool transactionLost);
    void ReportReadFailure(int column, const QString& message);
    void ReportSetValueFailure(int column, const QString& value, const QString& message);
    void ReportWriteFailure(const QString& message);
    void ReportWriteFailure(const QString& position, const std::function<QString(int column)>& valueOf,
                            const QString& message);
    // The columns whose filtered values the reader may change, read again
    // raw for the queue.
    void FindFilteredColumns();
    // The queue's place for the row being read (not yet queued).
    TQueuedRow& NextQueuedRow();
    // Queues the row read into NextQueuedRow.
    void QueueCurrentRow();
    // Has the writer write the queued rows and reports those that failed;
    // false when the error limit was reached before the current record, so
    // the item ends without it.
    bool WriteQueuedRows(bool atEnd);
    // The last rows of the item, and the converted count they leave.
    void FinishQueue();

    bool m_queueing = false;
    // The values of the row being read when rows are not queued.
    std::vector<QString> m_values;
    std::vector<int> m_filteredColumns;
    std::vector<TQueuedRow> m_queue;
    int m_queued = 0;
    // The rows of the block the writer writes meanwhile.
    std::vector<TQueuedRow> m_sent;
    int m_sentCount = 0;
    // The record being converted, or the last one after the loop.
    int m_currentRecord = 0;
    // The record at which queued rows reached the error limit; -1: none.
    int m_limitRecord = -1;
    bool m_endAfterQueue = false;
    // The item's writer holds rows of this run: BeforeWork done (or a
    // shared writer taken over), AfterWork not yet done.
    bool m_writing = false;
    // The writer's committed rows when the item started (a shared writer
    // brings those of the items before).
    qint64 m_committedAtStart = 0;
    qint64 m_unmatchedAtStart = 0;
    qint32 m_committedRows = 0;
    qint32 m_inDoubtRows = 0;
    // The status started (StartConvert), and the failure that ends the item
    // was reported through it.
    bool m_started = false;
    bool m_failureReported = false;
};
