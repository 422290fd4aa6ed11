/*
 * Shows the crontab's tasks and lets the user add, change, delete and run them. Refresh reads the
 * crontab into m_tasks and rebuilds the list in the same order, so a row number is also an index
 * into m_tasks. Changes go to m_crontab and are followed by a Refresh, which shows what is really
 * stored. Beside the list, m_taskRun holds at most one running task; its Finished signal leads to
 * RunFinished, which updates the status line and completes a close that was waiting. Crontab
 * errors and failed starts pass through Try, which turns them into messages.
 */
#include "conversion/batch/UTaskListForm.h"

#include "conversion/batch/UTaskEditDlg.h"
#include "core/dialogs/UDialogs.h"
#include "core/ui/UUIUtil.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Push buttons in a QDialog are auto-default, so Enter would press one; here that could start or
// delete a task.
QPushButton* AddButton(QWidget* owner, QBoxLayout* layout, const QString& name, const QString& text)
{
    QPushButton* button = AddPushButton(owner, layout, name, text);
    button->setAutoDefault(false);
    return button;
}

// The time of day the run's status line tells.
QString ClockTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TTaskListForm::TTaskListForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Task Scheduler"));
    BuildControls();
}

void TTaskListForm::BuildControls()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvTasks"));
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schedule"), QStringLiteral("Script")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);

    auto* buttons = new QVBoxLayout;
    auto* add = AddButton(this, buttons, QStringLiteral("btnNew"), QStringLiteral("&New..."));
    m_edit = AddButton(this, buttons, QStringLiteral("btnEdit"), QStringLiteral("&Edit..."));
    m_run = AddButton(this, buttons, QStringLiteral("btnRun"), QStringLiteral("&Run Now"));
    m_stop = AddButton(this, buttons, QStringLiteral("btnStop"), QStringLiteral("&Stop"));
    m_delete = AddButton(this, buttons, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    buttons->addStretch();
    auto* close = AddButton(this, buttons, QStringLiteral("btnClose"), QStringLiteral("Close"));

    // The lambda drops the signal's checked flag and calls NewTask with its default script.
    connect(add, &QPushButton::clicked, this, [this] { NewTask(); });
    connect(m_edit, &QPushButton::clicked, this, &TTaskListForm::EditTask);
    connect(m_run, &QPushButton::clicked, this, &TTaskListForm::RunTask);
    connect(m_stop, &QPushButton::clicked, this, &TTaskListForm::StopTask);
    connect(m_delete, &QPushButton::clicked, this, &TTaskListForm::DeleteTask);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TTaskListForm::UpdateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TTaskListForm::EditTask);
    connect(&m_taskRun, &TaskRun::Finished, this, &TTaskListForm::RunFinished);

    m_runStatus = new QLabel(this);
    m_runStatus->setObjectName(QStringLiteral("lblRunStatus"));
    m_runStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* listAndStatus = new QVBoxLayout;
    listAndStatus->addWidget(m_list, 1);
    listAndStatus->addWidget(m_runStatus);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listAndStatus, 1);
    layout->addLayout(buttons);
    resize(760, 320);
    // Comes last because it touches the buttons made above; with nothing selected or running, only
    // New and Close stay enabled.
    UpdateButtons();
}

// A list that could not be read would show as "no tasks", and nothing in it
// could be saved: the message that says why is all.
void TTaskListForm::Execute()
{
    if (Refresh())
        Dialogs().ShowModal(*this);
}

void TTaskListForm::ScheduleScript(const QString& script)
{
    // The list must be readable before a task is offered for it. The edit dialog then opens first,
    // and the list is shown afterwards even when that dialog was cancelled, so the user sees the
    // schedule as it stands.
    if (!Refresh())
        return;
    NewTask(script);
    Dialogs().ShowModal(*this);
}

// False means that the crontab could not be read and the user has been told; the list is then
// empty.
bool TTaskListForm::Refresh()
{
    // The name is copied before m_tasks is cleared, because SelectedTask points into it. The
    // selection is found again by name, as rows may have moved; a name that is gone selects
    // nothing.
    const QString selected = SelectedTask() ? SelectedTask()->Name : QString();
    m_tasks.clear();
    const bool read = Try([this] { m_tasks = m_crontab.Tasks(); });
    m_list->clear();
    for (const CronTask& task : std::as_const(m_tasks)) {
        auto* item = new QTreeWidgetItem(m_list, {task.Name, task.Schedule, task.Script});
        if (task.Name == selected)
            m_list->setCurrentItem(item);
    }
    // Only name and schedule are fitted to their contents; the script column stretches over the
    // rest.
    for (int column = 0; column < 2; ++column)
        m_list->resizeColumnToContents(column);
    UpdateButtons();
    return read;
}

void TTaskListForm::NewTask(const QString& script)
{
    CronTask task;
    task.Script = script;
    // Proposes the file name without its last extension: /jobs/daily.sh gives "daily", and
    // daily.v2.sh gives "daily.v2".
    task.Name = script.isEmpty() ? QString() : QFileInfo(script).completeBaseName();
    // An empty old name marks the task as new.
    EditAndSave(task, QString());
}

void TTaskListForm::EditTask()
{
    // The old name goes along, so that a task renamed in the dialog is still saved over its former
    // entry.
    if (const CronTask* task = SelectedTask())
        EditAndSave(*task, task->Name);
}

void TTaskListForm::RunTask()
{
    const CronTask* task = SelectedTask();
    // A start that fails has already shown its message, and the status line keeps its earlier
    // text.
    if (!task || !Try([this, task] { m_taskRun.Start(*task); }))
        return;
    m_runStatus->setText(QStringLiteral("\"%1\" started at %2 and is running.").arg(task->Name, ClockTime()));
    UpdateButtons();
}

// The program stops as its Stop button does: rolling back may take a while,
// and the window stays in use meanwhile.
void TTaskListForm::StopTask()
{
    // A second request is ignored, so the line keeps the time of the first one.
    if (!m_taskRun.IsRunning() || m_taskRun.IsStopping())
        return;
    m_taskRun.Stop(m_stopGraceMs);
    m_runStatus->setText(
        QStringLiteral("\"%1\" was asked to stop at %2 and is stopping.").arg(m_taskRun.Task().Name, ClockTime()));
    UpdateButtons();
}

void TTaskListForm::RunFinished(int exitCode)
{
    const QString now = ClockTime();
    // The name comes from the run itself: the selection may have changed since the start, or the
    // task been deleted.
    const QString name = m_taskRun.Task().Name;
    // A negative exit code stands for an end by signal, so there is no code to show.
    m_runStatus->setText(exitCode < 0
                             ? QStringLiteral("\"%1\" was ended by a signal at %2.").arg(name, now)
                             : QStringLiteral("\"%1\" ended at %2 with exit code %3.").arg(name, now).arg(exitCode));
    UpdateButtons();
    // The waiting result is taken out before closing; left in place, it would close the window
    // after a later run as well. QDialog::done is called directly, past the running check of this
    // class.
    if (const std::optional<int> result = std::exchange(m_closeWhenEnded, std::nullopt))
        QDialog::done(*result);
}

// A run is never left behind: the window closes once it has ended.
void TTaskListForm::done(int result)
{
    if (m_taskRun.IsRunning()) {
        // A close is already waiting for the run's end; asking again changes neither that nor the
        // kept result.
        if (m_closeWhenEnded)
            return;
        // A run already asked to stop needs no question. Answering no leaves both the run and the
        // window as they are.
        if (!m_taskRun.IsStopping() &&
            !AskYesNo(QStringLiteral("The task \"%1\" is still running. Stop it?").arg(m_taskRun.Task().Name),
                      windowTitle()))
            return;
        StopTask();
        m_closeWhenEnded = result;
        m_runStatus->setText(m_runStatus->text() + QStringLiteral(" The window closes when it has ended."));
        return;
    }
    QDialog::done(result);
}

void TTaskListForm::DeleteTask()
{
    const CronTask* task = SelectedTask();
    if (!task || !AskYesNo(QStringLiteral("Delete the task \"%1\"?").arg(task->Name), windowTitle()))
        return;
    // A copy, because Refresh clears the list that the task pointer refers to.
    const QString name = task->Name;
    Try([this, name] { m_crontab.Remove(name); });
    // Runs after a failed removal too, so the list again matches the crontab.
    Refresh();
}

// Returns true only when the task was stored; a cancelled dialog and a failed save both give
// false.
bool TTaskListForm::EditAndSave(const CronTask& task, const QString& oldName)
{
    TTaskEditDlg dialog(this);
    dialog.SetTask(task);
    if (!oldName.isEmpty())
        dialog.setWindowTitle(QStringLiteral("Edit Task"));
    if (Dialogs().ShowModal(dialog) != QDialog::Accepted)
        return false;
    const CronTask changed = dialog.Task();
    const bool saved = Try([this, &changed, &oldName] { m_crontab.Save(changed, oldName); });
    // Must follow the last use of task and oldName: from EditTask they refer into m_tasks, which
    // Refresh clears.
    Refresh();
    return saved;
}

// Exceptions derived from std::exception end here as a message box; others pass through.
bool TTaskListForm::Try(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        Dialogs().MessageBox(ExceptionMessage(e), windowTitle(), TMsgButtons::Ok, TMsgDlgType::mtError);
        return false;
    }
}

void TTaskListForm::UpdateButtons()
{
    const bool selected = SelectedTask() != nullptr;
    m_edit->setEnabled(selected);
    // One run at a time: its end is told on the one status line.
    m_run->setEnabled(selected && !m_taskRun.IsRunning());
    // Stop depends on the run alone, not on the selection, since it acts on the task that was
    // started.
    m_stop->setEnabled(m_taskRun.IsRunning() && !m_taskRun.IsStopping());
    m_delete->setEnabled(selected);
}

// The pointer is valid only until the next Refresh. Null when nothing is selected.
const CronTask* TTaskListForm::SelectedTask() const
{
    QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    // The current item can be unselected, so it counts only when it is selected as well.
    const int row = item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
    return row >= 0 && row < m_tasks.size() ? &m_tasks[row] : nullptr;
}

QTreeWidget* TTaskListForm::TaskList() const
{
    return m_list;
}

QLabel* TTaskListForm::RunStatus() const
{
    return m_runStatus;
}
