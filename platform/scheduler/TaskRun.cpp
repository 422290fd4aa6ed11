#include "platform/scheduler/TaskRun.h"

#include "platform/Exception.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// How often the end of a group that outlived its script is looked for.
constexpr int GroupPollMs = 100;

// The group of the process /proc/<pid>/stat tells of, when the process has
// not ended (a zombie has); -1 otherwise. The fields after the command's
// closing parenthesis are the state, the parent and the group.
long LiveProcessGroup(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 3 || fields[0] == "Z" || fields[0] == "X")
        return -1;
    return fields[2].toLong();
}

} // namespace

TaskRun::TaskRun(QObject* parent) : QObject(parent)
{
    // The script and all it starts in a group of its own, which Stop signals.
    m_process.setChildProcessModifier([] { setpgid(0, 0); });
    // What it prints goes where this program's output goes, as cron mails a
    // job's; it reads nothing.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, &TaskRun::ScriptEnded);
    m_kill.setSingleShot(true);
    connect(&m_kill, &QTimer::timeout, this, [this] { SignalGroup(SIGKILL); });
    m_groupEnds.setInterval(GroupPollMs);
    connect(&m_groupEnds, &QTimer::timeout, this, &TaskRun::CheckGroup);
}

// Nothing is left running behind a window that goes (the program's end):
// the run gets its signal and a few seconds, then what is left is ended.
TaskRun::~TaskRun()
{
    if (!IsRunning())
        return;
    m_process.disconnect(this);
    if (!m_stopping)
        SignalGroup(SIGTERM);
    const QDeadlineTimer deadline(5000);
    m_process.waitForFinished(static_cast<int>(deadline.remainingTime()));
    while (GroupAlive() && !deadline.hasExpired())
        QThread::msleep(GroupPollMs);
    if (GroupAlive())
        SignalGroup(SIGKILL);
    m_process.waitForFinished(5000);
}

void TaskRun::Start(const CronTask& task)
{
    if (IsRunning())
        throw Exception(QStringLiteral("The task \"%1\" is still running.").arg(m_task.Name));
    const QFileInfo script(task.Script);
    if (!script.isFile() || !script.isExecutable())
        throw Exception(QStringLiteral("Cannot run \"%1\": it is not a runnable file.").arg(task.Script));
    m_task = task;
    m_process.setWorkingDirectory(QDir::homePath());
    m_process.start(task.Script, {});
    if (!m_process.waitForStarted())
        throw Exception(QStringLiteral("Cannot run \"%1\": %2").arg(task.Script, m_process.errorString()));
    m_process.closeWriteChannel();
    m_group = static_cast<pid_t>(m_process.processId());
    m_stopping = false;
    m_exitCode = -1;
}

bool TaskRun::IsRunning() const
{
    return m_group != 0;
}

bool TaskRun::IsStopping() const
{
    return IsRunning() && m_stopping;
}

void TaskRun::Stop(int killAfterMs)
{
    if (!IsRunning() || m_stopping)
        return;
    m_stopping = true;
    SignalGroup(SIGTERM);
    m_kill.start(killAfterMs);
}

void TaskRun::ScriptEnded(int exitCode, QProcess::ExitStatus status)
{
    m_exitCode = status == QProcess::NormalExit ? exitCode : -1;
    CheckGroup();
    if (IsRunning())
        m_groupEnds.start();
}

void TaskRun::CheckGroup()
{
    if (!IsRunning() || GroupAlive())
        return;
    m_kill.stop();
    m_groupEnds.stop();
    m_group = 0;
    m_stopping = false;
    emit Finished(m_exitCode);
}

void TaskRun::SignalGroup(int signal) const
{
    if (m_group > 0)
        ::kill(-m_group, signal);
}

bool TaskRun::GroupAlive() const
{
    if (m_group <= 0)
        return false;
    if (m_process.state() != QProcess::NotRunning)
        return true;
    if (::kill(-m_group, 0) != 0 && errno == ESRCH)
        return false;
    // A zombie still counts for kill(): one whose parent ended waits for
    // init to reap it, which some inits never do.
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (processes.isEmpty())
        return true;
    for (const QString& pid : processes) {
        if (LiveProcessGroup(pid) == m_group)
            return true;
    }
    return false;
}
