#pragma once

#include "conversion/engine/UConvertStatus.h"
#include "core/rtti/UObject.h"

#include <exception>
#include <functional>
#include <memory>

// The record loop of one item: Init, StartConvert, the records, EndConvert,
// and Finalize always. Counts the failed records, stops on request or when
// more records failed than allowed, and reports through its status.
//
// Everything runs on the UI thread. After each record the loop calls
// ProcessMessages, which the window mode sets to let pending events run, so
// a Stop button can act between two records; without it the loop runs
// straight through (command-line mode, tests).
class TIterativeConverter : public TObject {
    LVX_CLASS(TIterativeConverter)
public:
    TIterativeConverter();
    ~TIterativeConverter() override;
    TIterativeConverter(const TIterativeConverter&) = delete;
    TIterativeConverter& operator=(const TIterativeConverter&) = delete;

    bool Stopped = false;
    // The item's ErrorsToAllow; 0 means no limit.
    qint32 MaxErrors = 0;
    const std::unique_ptr<TConvertStatus> Status;
    // Record failures written to the error log in the current item.
    qint32 LoggedErrorCount = 0;
    // Records looped over in the current item.
    qint32 RecordCounter = 0;
    // The step the loop last began; kept across items, so a failure names
    // where it happened.
    QString Step;
    // Lets the window framework process pending events; may be empty.
    std::function<void()> ProcessMessages;
    // Lets a stop asked meanwhile (a Stop click, a termination signal)
    // arrive now, before the item writes anything; may be empty.
    std::function<void()> HearStop;

    // Runs one item; an error of any step passes on after Finalize ran.
    bool Execute();
    void Stop() { Stopped = true; }
    bool IsStopped() const { return Stopped; }

    // "On record index " + index + ", " + message as the status's error
    // text, OnError, and the message logged at error level.
    void ReportRecordError(const QString& message);
    // The status's error text alone, as ReportRecordError sets it.
    void SetRecordError(const QString& message);
    // context + CR LF + message as the status's error text, OnError, and
    // the message logged while fewer than five were logged in this item.
    void ReportError(const QString& context, const QString& message);
    void LogErrorCapped(const QString& message);
    // More records failed than allowed: the status's Message is set, logged
    // at info level, and OnMessage fires.
    bool CheckErrorLimit();
    bool IsRowLimitReached();
    bool IsStopCondition();
    // The converted count (records so far less the failed ones), OnRecord,
    // then the pending events.
    void DoAfterConvertOneRecord();
    // Lets a stop asked meanwhile arrive (HearStop); whether it did.
    bool StopHeard();

protected:
    virtual void Init() {}
    virtual void StartConvert();
    virtual void EndConvert();
    virtual void Finalize() {}
    // An item that failed (any step raised `failure`), before Finalize:
    // releases what the item still holds.
    virtual void AbortConvert(const std::exception& failure) {}
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual void ConvertOneRecord() = 0;
    virtual void CalcTotalRows() = 0;
    virtual int GetRecordIndex() = 0;

    void ConvertRecords();

private:
    void CleanUpFailure(const std::exception* failure);

    // The error limit ended the item's loop.
    bool m_errorLimitReached = false;
};
