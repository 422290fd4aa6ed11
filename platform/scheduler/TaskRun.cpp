#include "platform/scheduler/TaskRun.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>

TaskRun::TaskRun(QObject* parent) : QObject(parent)
{
    // The script and all it starts in a group of its own, which Stop signals.
    m_process.setChildProcessModifier([] { setpgid(0, 0); });
    // What it prints goes where this program's output goes, as cron mails a
    // job's; it reads nothing.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        emit Finished(status == QProcess::NormalExit ? exitCode : -1);
    });
}

TaskRun::~TaskRun()
{
    const QSignalBlocker quiet(this);
    Stop(5000);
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
}

bool TaskRun::IsRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

void TaskRun::Stop(int waitMs)
{
    if (!IsRunning())
        return;
    SignalGroup(SIGTERM);
    if (m_process.waitForFinished(waitMs))
        return;
    SignalGroup(SIGKILL);
    m_process.waitForFinished();
}

void TaskRun::SignalGroup(int signal) const
{
    const qint64 pid = m_process.processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), signal);
}
