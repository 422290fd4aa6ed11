#pragma once

#include "platform/scheduler/Crontab.h"
#include "platform/scheduler/TaskRun.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Task Scheduler": the scheduled tasks of this program (the tagged entries
// of the user's crontab) with New, Edit, Run Now and Delete. Failures of
// crontab show its own message; a crontab that cannot be read at all (no
// cron package) opens neither the list nor a new task. Run Now starts the
// selected task's script while the window stays in use; the line under the
// list says that it runs and then how it ended. Stop asks the run to stop
// and the window stays in use while it does; the line tells the end once
// the program has ended. Closing the window while a run goes on asks
// whether to stop it (No keeps the window open); the window closes when
// the run has ended.
class TTaskListForm : public QDialog {
    Q_OBJECT
public:
    explicit TTaskListForm(QWidget* parent = nullptr);

    // Reads the crontab and shows the list modally.
    void Execute();
    // Opens a new task for the script (named after the script's file), saves
    // it when confirmed, then shows the list.
    void ScheduleScript(const QString& script);

    // Rereads the crontab into the list; false (having said why) when it
    // cannot be read.
    bool Refresh();
    // Each opens the task form or asks first, through the dialog interface.
    void NewTask(const QString& script = QString());
    void EditTask();
    void RunTask();
    void StopTask();
    void DeleteTask();

    QTreeWidget* TaskList() const;
    // The line that tells of the last Run Now.
    QLabel* RunStatus() const;
    // Closes only when no Run Now is going, or the user lets it be stopped.
    void done(int result) override;
    const QList<CronTask>& Tasks() const { return m_tasks; }
    // The processes of a run still there this long after Stop are ended
    // (SIGKILL); 30 seconds unless changed.
    void SetStopGrace(int milliseconds) { m_stopGraceMs = milliseconds; }

private:
    void BuildControls();
    void UpdateButtons();
    void RunFinished(int exitCode);
    // The task of the selected row; null when none is selected.
    const CronTask* SelectedTask() const;
    // Opens the task form with the task; saves it under the old name when
    // confirmed. False when cancelled or when the crontab refused it.
    bool EditAndSave(const CronTask& task, const QString& oldName);
    // Runs the action; its failure is shown as an error box.
    bool Try(const std::function<void()>& action);

    Crontab m_crontab;
    TaskRun m_taskRun;
    QList<CronTask> m_tasks;
    QPointer<QTreeWidget> m_list;
    QPointer<QPushButton> m_edit;
    QPointer<QPushButton> m_run;
    QPointer<QPushButton> m_stop;
    QPointer<QPushButton> m_delete;
    QPointer<QLabel> m_runStatus;
    int m_stopGraceMs = 30000;
    // The result the window closes with once the run has ended; none while
    // no close waits for it.
    std::optional<int> m_closeWhenEnded;
};
