#pragma once

#include "platform/scheduler/Crontab.h"

#include <QObject>
#include <QProcess>

// One run of a task's script started by hand ("Run Now"), started as cron
// starts it: the script itself with no shell in between, in the home
// folder. The run is watched without waiting for it, so a window stays
// answering while it goes on, and its end is told with the script's own
// exit code. The script runs in a process group of its own: Stop reaches
// the program the script started too, which stops as its Stop button does.
//
//     TaskRun run;
//     connect(&run, &TaskRun::Finished, ...);   // the exit code, or -1
//     run.Start(task);                          // raises when it cannot start
class TaskRun : public QObject {
    Q_OBJECT
public:
    explicit TaskRun(QObject* parent = nullptr);
    // A run still going is stopped.
    ~TaskRun() override;

    // Starts the task's script; raises when it is not a runnable file or
    // cannot be started. One run at a time: raises while one is going.
    void Start(const CronTask& task);
    bool IsRunning() const;
    // The task of the last run started.
    const CronTask& Task() const { return m_task; }
    // Asks the run's processes to stop (SIGTERM), waits up to `waitMs` for
    // the script to end, then ends them (SIGKILL). Nothing when none runs.
    void Stop(int waitMs = 30000);

signals:
    // The script ended: its exit code, or -1 when a signal ended it.
    void Finished(int exitCode);

private:
    void SignalGroup(int signal) const;

    CronTask m_task;
    QProcess m_process;
};
