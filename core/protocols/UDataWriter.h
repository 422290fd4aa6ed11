#pragma once

#include "core/protocols/USampleRows.h"
#include "core/rtti/UObject.h"

#include <functional>

class TStringList;
class TTableStruct;

// A row sink that takes column values as text (a null QString is SQL NULL).
//
// The conversion engine drives it so: NeedInitBySourceTableStruct and, when
// true, InitBySourceTableStruct; NeedReadSourceSample and, when true,
// ReadSourceSample; GetDescription; GetWriteColumnCount; GetDesc;
// BeforeWork; per row BeginRecord, SetValue of each column, Write;
// AfterWork.
//
// A writer that can write many rows at once may queue them: after
// StartQueue returned true, Write only queues the current row, and the
// caller, which keeps what it needs to report each queued row, calls
// WriteQueue when QueueFull, before it reports a failure of its own, and
// after its last row. WriteQueue hands each queued row that could not be
// written to the callback, in row order, with the message Write would have
// raised for it; when the callback returns false the rows after that one
// are not written. The outcome is the one of writing the rows one by one.
//
// A full queue may instead be sent: SendQueue starts writing it while the
// caller goes on queueing the next rows, stopping after as many failures
// as the caller allows; AwaitQueue, which the caller runs as soon as
// SentQueueWritten says so and before it writes, sends or reports anything
// else, waits for it, hands its failures to the callback as WriteQueue
// would (the callback returns false exactly at the failure one too many),
// and only then commits it (a queue without failures the writer may have
// committed as soon as it was written: there was nothing to report first).
// When the sent rows stopped, the rows queued since are dropped, as if
// never passed to Write.
class TDataWriter : public TObject {
    LVX_CLASS(TDataWriter)
public:
    // The destination's field names in column order; the list belongs to the writer.
    virtual const TStringList& GetFieldNames() = 0;
    // Once before the first row of a run.
    virtual void BeforeWork() {}
    // Once after the last row of a run.
    virtual void AfterWork() {}
    virtual void BeginRecord() {}
    virtual void SetValue(int columnIndex, const QString& value) {}
    // Writes the current row. A failure of the row itself raises and the
    // next row may follow; a failure that lost the rows not yet committed
    // raises with Exception::TransactionLost (platform/Exception.h), and no
    // row may follow.
    virtual void Write() {}
    // Ends a run that failed or was given up: the rows not yet committed
    // are dropped and whatever the run held (a transaction and its locks,
    // a statement) is released at once. The writer can start again with
    // BeforeWork.
    virtual void AbortWork() {}
    // Rows written since BeforeWork that are kept whatever happens next
    // (those of committed transactions); -1 for a writer that keeps every
    // row it wrote (a file).
    virtual qint64 GetCommittedCount() { return -1; }
    // Rows of a commit whose outcome is unknown (the connection broke while
    // it ran): in the destination or not, beyond GetCommittedCount.
    virtual qint64 GetInDoubtCount() { return 0; }
    // Rows written since BeforeWork that changed nothing because no
    // destination row matched them (an update by key): neither written
    // nor failed.
    virtual qint64 GetUnmatchedCount() { return 0; }
    // The destination's short description ("To File: ..."), the destination name of a run.
    virtual QString GetDesc() { return QString(); }
    virtual bool NeedInitBySourceTableStruct() { return true; }
    // Takes column names and types from the source's table structure.
    virtual void InitBySourceTableStruct(const TTableStruct& tableStruct) {}
    virtual bool NeedReadSourceSample() { return false; }
    // Looks at the sample rows the source options read (to detect date formats).
    virtual void ReadSourceSample(const TSampleRows& rows) {}

    // Row of the queue (0 = its first) and the message of its failure;
    // false: write no later row.
    using TQueueFailure = std::function<bool(int queuedRow, const QString& message)>;
    // True when Write queues from now on until AfterWork.
    virtual bool StartQueue() { return false; }
    virtual bool QueueFull() { return false; }
    virtual void WriteQueue(const TQueueFailure& onFailure) {}
    // False when the writer cannot write the full queue in the background;
    // the caller then writes it with WriteQueue. No row after the failure
    // that is one more than `failuresAllowed` is written.
    virtual bool SendQueue(int failuresAllowed) { return false; }
    // True once the queue sent last is written (AwaitQueue will not wait),
    // or when none is on its way.
    virtual bool SentQueueWritten() { return true; }
    // Waits for the queue sent last, if one is on its way, and hands each
    // of its rows that failed to the callback in row order. Raises what
    // writing it raised.
    virtual void AwaitQueue(const TQueueFailure& onFailure) {}
    // The run is being given up and AbortWork follows: from now on nothing
    // is committed, also not a queue sent and still being written (a commit
    // already under way ends as it ends, and is counted). On the caller's
    // thread, at any time between BeforeWork and AbortWork.
    virtual void CommitNoMore() {}

    QString GetDescription();
    int GetWriteColumnCount();
};
