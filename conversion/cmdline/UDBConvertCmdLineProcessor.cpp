#include "conversion/cmdline/UDBConvertCmdLineProcessor.h"

#include "conversion/cmdline/UConvertSessionCmdHandler.h"
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/log/ULogger.h"
#include "core/protocols/USessionFileCheck.h"
#include "core/settings/UIniFile.h"
#include "core/text/UFileUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UUniSqlExecutor.h"
#include "platform/Exception.h"
#include "platform/process/TerminationWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

bool TDBConvertCmdLineProcessor::Process()
{
    m_terminated = false;
    const TTerminationWatcher watcher([this](int) {
        m_terminated = true;
        if (m_running)
            m_running->Terminate();
    });
    SessionFile = ParamValue(QStringLiteral("session"));
    if (!Logon() || TerminationAsked())
        return false;
    WorkspaceFile = ParamValue(QStringLiteral("workspace"));
    if (!WorkspaceFile.isEmpty()) {
        RunWorkspace();
    } else if (!SessionFile.isEmpty()) {
        RunSession();
    } else {
        const std::pair<const char*, const char*> sqlArguments[] = {
            {"source_sql", "source"}, {"dest_sql", "dest"}, {"sql", "check"}};
        for (const auto& [name, side] : sqlArguments) {
            SqlFile = ParamValue(QString::fromLatin1(name));
            if (!SqlFile.isEmpty()) {
                SqlSide = QString::fromLatin1(side);
                ExecuteSqlFile();
                break;
            }
        }
    }
    return !TerminationAsked() && !m_failed;
}

QStringList TDBConvertCmdLineProcessor::KnownParamNames() const
{
    QStringList names = TCmdLineProcessor::KnownParamNames();
    names << QStringLiteral("session") << QStringLiteral("workspace") << QStringLiteral("source_sql")
          << QStringLiteral("dest_sql") << QStringLiteral("sql");
    for (TDBObjectFactory* factory : {SourceFactory, TargetFactory}) {
        if (!factory)
            continue;
        for (const QString& name : factory->GetDBLogon()->GetDBLogonOption().GetParamNames()) {
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

QString TDBConvertCmdLineProcessor::SessionFileProblem(const QString& fileName) const
{
    return ::SessionFileProblem(fileName, Factory ? Factory->GetSessionSectionByExt(fileName) : QString());
}

void TDBConvertCmdLineProcessor::Fail(const QString& message)
{
    m_failed = true;
    Logger->LogError(message);
}

bool TDBConvertCmdLineProcessor::LogonByArguments() const
{
    for (int i = 0; i < Params.Count(); ++i) {
        const QString name = Params.Names(i).toLower();
        if (name.contains(QStringLiteral("database")) || name.contains(QStringLiteral("server")))
            return true;
    }
    return false;
}

bool TDBConvertCmdLineProcessor::Logon()
{
    if (!SourceFactory && !TargetFactory)
        return true;
    const bool byArguments = LogonByArguments();
    try {
        if (SourceFactory) {
            if (!LogonSource(byArguments))
                return false;
            if (TargetFactory == SourceFactory)
                return true;
        }
        return !TargetFactory || LogonTarget(byArguments);
    } catch (const std::exception& e) {
        Logger->LogError(ExceptionMessage(e));
        return false;
    }
}

bool TDBConvertCmdLineProcessor::LogonSource(bool byArguments)
{
    TDBLogon& logon = *SourceFactory->GetDBLogon();
    if (byArguments)
        return logon.LogonByCmdLine(Params);
    if (IniHasSection(QStringLiteral("SourceDB")))
        return logon.LogonByIni(SessionFile, QStringLiteral("SourceDB"));
    if (TargetFactory == SourceFactory && IniHasSection(QStringLiteral("TargetDB")))
        return logon.LogonByIni(SessionFile, QStringLiteral("TargetDB"));
    ReportNoLogon(QStringLiteral("Source"), *SourceFactory);
    return false;
}

bool TDBConvertCmdLineProcessor::LogonTarget(bool byArguments)
{
    TDBLogon& logon = *TargetFactory->GetDBLogon();
    if (byArguments)
        return logon.LogonByCmdLine(Params);
    if (IniHasSection(QStringLiteral("TargetDB")))
        return logon.LogonByIni(SessionFile, QStringLiteral("TargetDB"));
    ReportNoLogon(QStringLiteral("Target"), *TargetFactory);
    return false;
}

// What is wrong with the session file comes first: a mistyped path or a
// file of another kind, more often than a session saved without logons.
void TDBConvertCmdLineProcessor::ReportNoLogon(const QString& side, TDBObjectFactory& factory)
{
    const QString problem = SessionFile.isEmpty() ? QString() : SessionFileProblem(SessionFile);
    if (!problem.isEmpty())
        Logger->LogError(problem);
    Logger->LogError(QStringLiteral("Can not logon ") + side + QStringLiteral(" DB, no cmd params, no ini values."));
    // A file that is a session but was saved without logons (or none named)
    // needs them given; a file with a problem of its own needs mending first.
    if (problem.isEmpty())
        Logger->LogError(HowToGiveLogon(side, factory));
}

QString TDBConvertCmdLineProcessor::HowToGiveLogon(const QString& side, TDBObjectFactory& factory) const
{
    // The prefixed names, as the batch dialog writes them.
    const QStringList names = factory.GetDBLogon()->GetDBLogonOption().GetParamNames().filter(QStringLiteral("_"));
    const QString arguments = QStringLiteral("give the logon as arguments: ") + names.join(QStringLiteral(", ")) + u'.';
    const QString saved = QStringLiteral("\"Save & Make Batch File\" of the wizard saves both logons into it");
    if (SessionFile.isEmpty())
        return QStringLiteral("Name a session file that holds the logons (") + saved + QStringLiteral("), or ") +
               arguments;
    return QStringLiteral("The session file ") + SessionFile + QStringLiteral(" has no section [") + side +
           QStringLiteral("DB]: save the session with its logons (") + saved + QStringLiteral("), or ") + arguments;
}

bool TDBConvertCmdLineProcessor::IniHasSection(const QString& section) const
{
    return !SessionFile.isEmpty() && TIniFile(SessionFile).SectionExists(section);
}

QStringList TDBConvertCmdLineProcessor::WorkspaceLines(const QString& text)
{
    QStringList sessions;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            sessions << line;
    }
    return sessions;
}

// A signal is handed on only while events are processed, which a session
// does now and then; one that came during the logon, an SQL file or the end
// of a session would otherwise wait unseen and the run end as a success.
bool TDBConvertCmdLineProcessor::TerminationAsked()
{
    QCoreApplication::processEvents();
    return m_terminated;
}

void TDBConvertCmdLineProcessor::RunWorkspace()
{
    if (!QFileInfo::exists(WorkspaceFile)) {
        Fail(QStringLiteral("workspace file: ") + WorkspaceFile + QStringLiteral(" not exists."));
        return;
    }
    Logger->LogInfo(WorkspaceFile);
    const QStringList sessions = WorkspaceLines(ReadTextFileContent(WorkspaceFile));
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (TerminationAsked()) {
            ReportNotRun(sessions.mid(i));
            return;
        }
        SessionFile = sessions[i];
        try {
            RunSession();
        } catch (const std::exception& e) {
            Fail(ExceptionMessage(e));
            ReportNotRun(sessions.mid(i + 1));
            return;
        }
        if (LogFileFailed()) {
            ReportNotRun(sessions.mid(i + 1));
            return;
        }
    }
}

void TDBConvertCmdLineProcessor::ReportNotRun(const QStringList& sessions)
{
    for (const QString& session : sessions)
        Fail(QStringLiteral("session file: ") + session + QStringLiteral(" not run."));
}

void TDBConvertCmdLineProcessor::RunSession()
{
    // A name that is no file at all (missing, a folder) is refused before
    // it is logged as the session that runs.
    if (!QFileInfo(SessionFile).isFile()) {
        Fail(SessionFileProblem(SessionFile));
        return;
    }
    Logger->LogInfo(SessionFile);
    if (!Factory->IsSessionFile(SessionFile)) {
        Fail(QStringLiteral("invalid session file: ") + SessionFile);
        return;
    }
    const QString problem = SessionFileProblem(SessionFile);
    if (!problem.isEmpty()) {
        Fail(problem);
        return;
    }
    if (!ReopenLostSides()) {
        Fail(QStringLiteral("session file: ") + SessionFile + QStringLiteral(" not run."));
        return;
    }
    TConvertSessionCmdHandler handler(*Factory);
    handler.OnExecutor = [this](TConvertSessionExecutor* executor) { m_running = executor; };
    if (handler.Run(SessionFile, LogFile))
        return;
    m_failed = true;
    // Without a run log nobody would see why: the session's lines are its
    // report, as errors.
    if (LogFile.isEmpty()) {
        for (const QString& line : handler.UnloggedLines())
            Logger->LogError(line);
    }
}

// An earlier session of a workspace may have lost a side's connection (a
// server restarted, a network that broke): without this every later
// session would fail at once on the dead connection, though the server is
// back. The window mode checks the same way before each run.
bool TDBConvertCmdLineProcessor::ReopenLostSides()
{
    const auto reopen = [this](TDBObjectFactory* factory, const QString& side) {
        // The reason a side cannot be opened reaches the run log and
        // standard error through the command line's dialogs.
        if (!factory || factory->GetDBLogon()->CheckConnection())
            return true;
        Fail(QStringLiteral("Can not logon ") + side + QStringLiteral(" DB again after its connection was lost."));
        return false;
    };
    return reopen(SourceFactory, QStringLiteral("Source")) &&
           (TargetFactory == SourceFactory || reopen(TargetFactory, QStringLiteral("Target")));
}

void TDBConvertCmdLineProcessor::ExecuteSqlFile()
{
    TDBObjectFactory* factory = nullptr;
    if (SqlSide == u"source")
        factory = SourceFactory;
    else if (SqlSide == u"dest")
        factory = TargetFactory;
    else
        factory = SourceFactory ? SourceFactory : TargetFactory;
    if (!factory) {
        Fail(QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        return;
    }
    Logger->LogInfo(QStringLiteral("start execute sql."));
    try {
        TUniSqlExecutor executor;
        executor.SetConnection(&factory->GetConnection());
        const QString sql = ReadTextFileContent(SqlFile);
        Logger->LogInfo(sql);
        if (!executor.Execute(sql))
            m_failed = true;
    } catch (const std::exception& e) {
        Fail(QStringLiteral("exception: ") + ExceptionMessage(e));
    }
    Logger->LogInfo(QStringLiteral("end execute sql."));
}
