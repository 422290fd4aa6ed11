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
// starts, and the run fails.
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
    // The lines of a workspace file: each ends at LF or CR LF and is kept
    // otherwise as it stands; a line break after the last line adds none.
    static QStringList WorkspaceLines(const QString& text);

protected:
    bool Process() override;

private:
    bool Logon();
    bool LogonSource(bool byArguments);
    bool LogonTarget(bool byArguments);
    bool LogonByArguments() const;
    void RunWorkspace();
    void RunSession();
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
