#pragma once

#include "core/rtti/UObject.h"

#include <functional>

class TConvertStatus;

// A status event; the status itself is the sender.
using TConvertStatusEvent = std::function<void(TConvertStatus&)>;

// The counters, texts and times of the run of one item, and the five events
// through which an outputer follows it. The converter owns it; an outputer's
// Bind sets the events. An unset event is skipped.
class TConvertStatus : public TObject {
    LVX_CLASS(TConvertStatus)
public:
    TConvertStatusEvent OnStart;
    TConvertStatusEvent OnEnd;
    TConvertStatusEvent OnError;
    TConvertStatusEvent OnMessage;
    TConvertStatusEvent OnRecord;

    // Rows of the item; -1 when the reader cannot tell.
    qint32 TotalRows = 0;
    qint32 ConvertedRows = 0;
    // Records that failed so far.
    qint32 ErrorCount = 0;
    // Records the writer took that changed nothing (an update whose key
    // found no row): neither converted nor failed.
    qint32 UnmatchedRows = 0;
    // Milliseconds of the tick counter.
    double StartTick = 0;
    double EndTick = 0;
    // The last message for the user (the error-limit message).
    QString Message;
    // The last error text.
    QString ErrorMessage;
    // The reader's and the writer's GetDesc.
    QString SourceName;
    QString DestName;
    // The item went through its rows to their end (or to its row limit):
    // neither stopped nor cut short by the error limit nor failed. False
    // from Start until the item ends so.
    bool ReachedEnd = false;

    // The rows the item went through so far, whatever became of them:
    // converted, rejected or matching no target row.
    qint32 RowsGoneThrough() const { return ConvertedRows + ErrorCount + UnmatchedRows; }

    // Counters and texts emptied, the start time taken, OnStart fired.
    // TotalRows and the names stay as they are.
    void Start();
    // The end time taken, OnEnd fired.
    void Finish();
    void DoError() { Fire(OnError); }
    void DoMessage() { Fire(OnMessage); }
    void DoRecord() { Fire(OnRecord); }
    // A clean run whose count differed (a total of -1 among them) takes the
    // real count as its total.
    void FixTotalRows();
    // Milliseconds since Start.
    double GetElapsed() const;

    // Everything back to zero and empty, without an event: an item that
    // converts nothing starts from here, so it shows no counts of the item
    // before it.
    void Clear();
    // Takes the five events off, so nothing outside a run reaches a
    // handler that may be gone.
    void ClearEvents();

private:
    void Fire(const TConvertStatusEvent& event)
    {
        if (event)
            event(*this);
    }
};
