#include "conversion/batch/UBatchOptions.h"

#include "core/protocols/USessionFileCheck.h"
#include "platform/scheduler/ShellScript.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The same file, also through a different spelling of an existing path.
bool SamePath(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalFirst = first.canonicalFilePath();
    if (!canonicalFirst.isEmpty() && canonicalFirst == second.canonicalFilePath())
        return true;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

bool TBatchOptions::Validate()
{
    if (SessionFile.isEmpty())
        return Fail(QStringLiteral("Please enter sessoin file name."));
    if (LogFile.isEmpty())
        return Fail(QStringLiteral("Please enter log file name."));
    if (BatchFile.isEmpty())
        return Fail(QStringLiteral("Please enter batch file name."));
    if (SamePath(BatchFile, SessionFile))
        return Fail(QStringLiteral("The batch file must not be the session file."));
    if (SamePath(LogFile, SessionFile))
        return Fail(QStringLiteral("The log file must not be the session file."));
    // A run would append its log to the script, and the next run execute it.
    if (SamePath(LogFile, BatchFile))
        return Fail(QStringLiteral("The log file must not be the batch file."));
    return CheckSessionFile();
}

// A script for a session that is not there fails only when it runs, and the
// logons would be written into a file of their own (or into a file that is
// no session) that nothing can run.
bool TBatchOptions::CheckSessionFile()
{
    const QString problem = SessionFileProblem(AbsolutePath(SessionFile), QString());
    return problem.isEmpty() || Fail(problem);
}

void TBatchOptions::SaveBatchFile()
{
    ShellScript::Write(AbsolutePath(BatchFile), GetEnvironmentLines() << GetBatchLine());
}

// cron starts a script with HOME, PATH and little else: without the
// variables that name this program's data sources and drivers, the
// unattended run would find neither ("Can't open lib 'DB2'").
QStringList TBatchOptions::GetEnvironmentLines()
{
    QStringList lines;
    for (const char* name : {"ODBCINI", "ODBCSYSINI"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            lines << QStringLiteral("export %1=%2").arg(QLatin1String(name), ShellScript::Quote(AbsolutePath(value)));
    }
    return lines;
}

QString TBatchOptions::GetExeName()
{
    return QCoreApplication::applicationFilePath();
}

// exec: the program takes the script's process, so what starts the script
// (cron, Run Now) waits for the program itself and its signals reach it.
QString TBatchOptions::GetBatchLine() const
{
    return QStringLiteral("exec ") + ShellScript::Quote(GetExeName()) + QStringLiteral("  ") + BatchType + u'=' +
           ShellScript::Quote(AbsolutePath(SessionFile)) + QStringLiteral(" logfile=") +
           ShellScript::Quote(AbsolutePath(LogFile));
}

QString TBatchOptions::AbsolutePath(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool TBatchOptions::Fail(const QString& message)
{
    ErrorMessage = message;
    return false;
}
