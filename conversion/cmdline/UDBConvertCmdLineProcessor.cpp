#include "conversion/cmdline/UDBConvertCmdLineProcessor.h"

#include "conversion/cmdline/UConvertSessionCmdHandler.h"
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/wizard/UConvertSessionObjectFactory.h"
#include "core/UFileUtil.h"
#include "core/UIniFile.h"
#include "core/ULogger.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UUniSqlExecutor.h"
#include "platform/Exception.h"
#include "platform/process/TerminationWatcher.h"

#include <QCoreApplication>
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
    Logger->LogError(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
    return false;
}

bool TDBConvertCmdLineProcessor::LogonTarget(bool byArguments)
{
    TDBLogon& logon = *TargetFactory->GetDBLogon();
    if (byArguments)
        return logon.LogonByCmdLine(Params);
    if (IniHasSection(QStringLiteral("TargetDB")))
        return logon.LogonByIni(SessionFile, QStringLiteral("TargetDB"));
    Logger->LogError(QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
    return false;
}

bool TDBConvertCmdLineProcessor::IniHasSection(const QString& section) const
{
    return !SessionFile.isEmpty() && TIniFile(SessionFile).SectionExists(section);
}

QStringList TDBConvertCmdLineProcessor::WorkspaceLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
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
    for (const QString& line : WorkspaceLines(ReadTextFileContent(WorkspaceFile))) {
        if (TerminationAsked())
            return;
        SessionFile = line;
        RunSession();
    }
}

void TDBConvertCmdLineProcessor::RunSession()
{
    if (!QFileInfo(SessionFile).isFile()) {
        Fail(QStringLiteral("session file: ") + SessionFile + QStringLiteral(" not exists."));
        return;
    }
    Logger->LogInfo(SessionFile);
    if (!Factory->IsSessionFile(SessionFile)) {
        Fail(QStringLiteral("invalid session file: ") + SessionFile);
        return;
    }
    TConvertSessionCmdHandler handler(*Factory);
    handler.OnExecutor = [this](TConvertSessionExecutor* executor) { m_running = executor; };
    if (!handler.Run(SessionFile, LogFile))
        m_failed = true;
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
