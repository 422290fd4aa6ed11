#pragma once

#include "platform/scheduler/Crontab.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <sys/types.h>

// One run of a task's script started by hand ("Run Now"), started as cron
// starts it: the script itself with no shell in between, in the home
// folder. The run is watched without waiting for it, so a window stays
// answering while it goes on, and its end is told with the script's own
// exit code.
//
// The script runs in a process group of its own, and the run lasts until
// every process of that group has ended: a script of the batch dialog
// execs the program, which is then the script's process itself; one
// written before it did ends at a signal while the program it started may
// still be rolling back. Stop signals the whole group, so the program gets
// the signal either way and stops as its Stop button does.
//
//     TaskRun run;
//     connect(&run, &TaskRun::Finished, ...);   // the exit code, or -1
//     run.Start(task);                          // raises when it cannot start
//     run.Stop();                               // asks; Finished tells the end
class TaskRun : public QObject {
    Q_OBJECT
public:
    explicit TaskRun(QObject* parent = nullptr);
    // A run still going is stopped; this waits (a few seconds at most) for
    // it to end, then ends what is left.
    ~TaskRun() override;

    // Starts the task's script; raises when it is not a runnable file or
    // cannot be started. One run at a time: raises while one is going.
    void Start(const CronTask& task);
    // Until every process of the run's group has ended.
    bool IsRunning() const;
    // Stop was asked and the run has not ended yet.
    bool IsStopping() const;
    // The task of the last run started.
    const CronTask& Task() const { return m_task; }
    // Asks the run's processes to stop (SIGTERM) and returns at once; those
    // still there `killAfterMs` later are ended (SIGKILL). Finished tells
    // when they have ended. Nothing when none runs or a Stop was asked
    // already (a second SIGTERM would end the program at once, without its
    // rollback).
    void Stop(int killAfterMs = 30000);

signals:
    // Every process of the run has ended: the script's exit code, or -1
    // when a signal ended the script.
    void Finished(int exitCode);

private:
    void ScriptEnded(int exitCode, QProcess::ExitStatus status);
    // Ends the run once no process of its group is left.
    void CheckGroup();
    void SignalGroup(int signal) const;
    // A process of the group that has not ended (a zombie has), also one
    // whose parent died and that init has not reaped yet.
    bool GroupAlive() const;

    CronTask m_task;
    QProcess m_process;
    pid_t m_group = 0; // the script's process id, its group's id; 0 when none runs
    bool m_stopping = false;
    int m_exitCode = -1;
    QTimer m_kill;      // SIGKILL when a Stop was not enough
    QTimer m_groupEnds; // looks for the group's end after the script's
};
