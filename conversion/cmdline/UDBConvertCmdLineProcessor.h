#pragma once

#include "conversion/cmdline/UCmdLineProcessor.h"

class TConvertSessionExecutor;
class TDBObjectFactory;

// The command-line run of the two-database program: logs both sides on
// once (from logon arguments, else from the session file's [SourceDB] and
// [TargetDB] sections), then runs a workspace of session files, one session
// file, or one SQL file, writing every step to the run log.
//
// It succeeds only when the logon succeeded, every session item ended
// "Success" and every SQL file ran; a missing or invalid session or
// workspace file, an item that failed or partly failed, or an SQL error
// fails it, so that a scheduled run that went wrong exits non-zero.
//
// A termination signal (SIGTERM, SIGINT, SIGHUP) during the run stops it as
// the Stop button does, with the open transaction rolled back: the session
// running logs "Stopped" and its counts, no later session of a workspace
// starts, and the run fails. A workspace that stops early (a signal, or a
// session whose run raised) names each session it did not run.
//
// Before each session a side whose connection is gone (lost in an earlier
// session of a workspace) is opened again; a side that cannot be opened
// fails that session with the reason, naming it as not run, and the next
// session tries again.
class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
    LVX_CLASS(TDBConvertCmdLineProcessor)
public:
    // Not owned; either may be absent, and both may be one object.
    TDBObjectFactory* SourceFactory = nullptr;
    TDBObjectFactory* TargetFactory = nullptr;
    QString WorkspaceFile;
    QString SessionFile;
    QString SqlFile;
    // "source", "dest" or "check": the connection that runs SqlFile.
    QString SqlSide;

    void SetSourceDBObjectFactory(TDBObjectFactory* factory) { SourceFactory = factory; }
    void SetTargetDBObjectFactory(TDBObjectFactory* factory) { TargetFactory = factory; }

    // Whether the session file has the section (without regard to case); a
    // missing file has none.
    bool IniHasSection(const QString& section) const;
    // The session files of a workspace file: each line ends at LF or CR LF
    // and is kept otherwise as it stands (a name may begin or end with a
    // blank); a line that is empty or holds only blanks names no file and
    // is left out, so a trailing or spacing line cannot fail a good run.
    static QStringList WorkspaceLines(const QString& text);
    // Why the file cannot run as a session (SessionFileProblem of
    // USessionFileCheck, with the section of the kind its extension names);
    // empty when nothing stands in the way.
    QString SessionFileProblem(const QString& fileName) const;
    // Those of the base, the run's own and the logon names of both sides.
    QStringList KnownParamNames() const override;

protected:
    bool Process() override;

private:
    bool Logon();
    bool LogonSource(bool byArguments);
    bool LogonTarget(bool byArguments);
    bool LogonByArguments() const;
    // The session file's problem, when it has one, then "Can not logon " +
    // side + " DB, no cmd params, no ini values."; without a problem of the
    // file, then how to give the side's logon.
    void ReportNoLogon(const QString& side, TDBObjectFactory& factory);
    QString HowToGiveLogon(const QString& side, TDBObjectFactory& factory) const;
    void RunWorkspace();
    // "session file: " + name + " not run." for each, failing the run.
    void ReportNotRun(const QStringList& sessions);
    void RunSession();
    // Opens a side again whose connection is gone; false, logging which
    // side, when one cannot be opened.
    bool ReopenLostSides();
    void ExecuteSqlFile();
    // Logs the error and marks the run failed.
    void Fail(const QString& message);

    bool m_failed = false;
    // A termination signal came; the executor running then, not owned.
    // Whether a termination signal came, handing on one that waits.
    bool TerminationAsked();

    bool m_terminated = false;
    TConvertSessionExecutor* m_running = nullptr;
};
