#pragma once

#include "core/protocols/USessionExecutor.h"

#include <QStringList>
#include <functional>
#include <memory>

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TGridDataConverter;

// Runs a conversion session item by item through its one converter,
// prints the run's lines to the outputer, reports each item "Success",
// "Partly" or "Failed" and ends with the totals. In window mode it first
// saves a copy of the session as the recent session. The lines of a failure
// (an item's errors, what ended it, its committed rows) are error lines of
// the run log.
//
//     TConvertSessionExecutor executor;
//     executor.SetSession(&session);
//     executor.SetOutputer(&outputer);          // a TConvertOutputer
//     executor.SetBatchOutputer(&batch);        // optional, set runs
//     const auto events = [] { QCoreApplication::processEvents(); };
//     executor.SetProcessMessages(events, events);  // window mode
//     outputer.Start();
//     bool ok = executor.Execute();
class TConvertSessionExecutor : public TSessionExecutor {
    LVX_CLASS(TConvertSessionExecutor)
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;
    TConvertSessionExecutor(const TConvertSessionExecutor&) = delete;
    TConvertSessionExecutor& operator=(const TConvertSessionExecutor&) = delete;

    static inline const QString ResultSuccess = QStringLiteral("Success");
    static inline const QString ResultPartly = QStringLiteral("Partly");
    static inline const QString ResultFailed = QStringLiteral("Failed");

    bool Stopped = false;
    qint32 ItemCount = 0;
    // Records converted in the whole run.
    qint32 TotalRecords = 0;
    // The session as its class; not owned.
    TConvertSession* ConvertSession = nullptr;
    const std::unique_ptr<TGridDataConverter> Converter;
    // Not owned.
    TConvertOutputer* ConvertOutputer = nullptr;

    // Raises the cast error for a session of another class.
    void SetSession(TTaskSession* session) override;
    // Optional; not owned.
    void SetBatchOutputer(TBatchOutputer* batchOutputer) { m_batchOutputer = batchOutputer; }
    // Called after every record so the window can process its events
    // (a Stop button among them); empty runs straight through. hearStop
    // lets a stop asked meanwhile arrive before an item writes anything
    // (its writer's start, such as a Replace's delete): it must not wait.
    void SetProcessMessages(std::function<void()> processMessages, std::function<void()> hearStop = {});
    // True when no error left the item loop; false at once when called
    // while a run of this executor is going on.
    bool Execute() override;
    // From a Stop button while Execute runs: the running item stops before
    // its next record, no further item starts.
    void Stop() override;
    // The stop of a termination signal: as Stop, and the rows not yet
    // committed are rolled back rather than committed, so the process can
    // end at once with its counts right.
    void Terminate();
    void PrintLine(const QString& text);
    // PrintLine of a line that tells of a failure: an "[error]" line of the
    // run log.
    void PrintErrorLine(const QString& text);

    // The names of the items of the last run that failed or partly failed,
    // and of those that succeeded, in run order.
    const QStringList& FailedItems() const { return m_failedItems; }
    const QStringList& SucceededItems() const { return m_succeededItems; }

protected:
    virtual void Convert();

private:
    // A line through the outputer. When the run log cannot take it and
    // hands it to standard error (TLogFileFallback), the run's report goes
    // on there and the run ends after the item: nothing is raised.
    void Output(const QString& text, bool error);
    void DumpSession();
    // Runs item i; its result.
    QString ConvertOne(int index);
    void FinishSharedWriter(QString* result);
    void ReportFailure(const QString& message, const QString& step);
    // After an item that failed in the engine: its committed rows, in the
    // run's total and in a line of their own.
    void ReportCommittedRows();
    // A stop asked while a statement waited (for another session's lock, or
    // until the server's time limit) arrives only once the wait ended. When
    // it ended in such a failure of the server's state, the failure is the
    // wait's for the stop, not the item's: lets the stop arrive and says
    // whether one did.
    bool StoppedWhileWaiting(const std::exception& failure);
    // The end of an item stopped so: as any stopped item's, with the rows
    // committed before (the engine rolled back the rest, as a stop does).
    QString EndStoppedItem(const QString& name);
    void OutputItemResult(const QString& result);
    QString CurrentItemName(int index) const;

    TBatchOutputer* m_batchOutputer = nullptr;
    QStringList m_failedItems;
    QStringList m_succeededItems;
    bool m_running = false;
};
