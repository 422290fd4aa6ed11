#pragma once

#include "core/ui/UBackgroundRun.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>

class TUniConnection;

// The one way a data window runs its statements: the SQL window's run, the
// navigator's Refresh, Next and Last, writing the grid's edits, and the
// reads of the table-data window. Each runs on a worker thread
// (TBackgroundRun) while the program stays painted and refuses the user's
// input; the Stop button given here still takes clicks, and Stop asks the
// driver to end the statement executing on the connection and keeps every
// later call of the run from starting on it (a Stop between two calls is
// not lost).
//
// One run at a time in the whole program: a run asked for while any is on
// raises (a grid that would read on meanwhile asks AnyRunning first).
class TStatementRun : public QObject {
    Q_OBJECT
public:
    explicit TStatementRun(QObject* parent = nullptr);
    ~TStatementRun() override;

    // The connection whose statement Stop ends (not owned); none: Stop
    // only keeps further steps from starting.
    void SetConnection(TUniConnection* connection) { m_connection = connection; }
    // The button that stays clickable during a run (not owned).
    void SetStopButton(QWidget* button) { m_stopButton = button; }

    // Runs `work` on the worker; raises what it let escape, as it was.
    void Run(const std::function<void()>& work);
    // Runs `work` as Run does; what the driver raises about a statement the
    // user's Stop ended is what was asked for, no failure: only other
    // failures pass on. True when Stop was asked.
    bool RunStoppable(const std::function<void()>& work);
    // From the work: `show` runs on the UI thread, in order, before Run
    // returns; outside a run at once.
    void Post(std::function<void()> show);
    bool Running() const { return m_background != nullptr; }
    // Whether Stop was asked during the present run (or the last one, once
    // it ended); the work looks at it between its steps (a script's
    // statements, blocks of rows).
    bool StopRequested() const { return m_stopRequested; }
    // From the UI thread during a run: ends the statement executing now and
    // keeps the work's further steps from starting.
    void Stop();

    // Whether a statement of any data window is running.
    static bool AnyRunning();
    // What the program says to one who tries to close or log off meanwhile.
    static QString RunningNotice();

signals:
    // A run began or ended (Running() tells which).
    void RunningChanged();
    // The user clicked or typed elsewhere during the run.
    void InputRefused();

private:
    TUniConnection* m_connection = nullptr; // not owned
    QPointer<QWidget> m_stopButton;
    TBackgroundRun* m_background = nullptr; // the run under way; not owned
    std::atomic<bool> m_stopRequested{false};
};
