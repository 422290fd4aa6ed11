#pragma once

#include "core/rtti/UObject.h"

#include <QString>
#include <QStringList>

// The settings of a batch file: a shell script that runs one saved session
// unattended in command-line mode and appends to a run log:
//
//     #!/bin/sh
//     export ODBCINI='/home/me/.odbc.ini'
//     exec '/opt/lantrovex/lantrovex'  session='/home/me/jobs/daily.uld' logfile='/home/me/jobs/daily.log'
//
// The program replaces the script's shell (exec), so a Stop of Run Now or
// a signal to the cron job reaches the program itself, and whoever waits
// for the script waits for the program's end and gets its exit code.
// Every path is written absolute (cron starts in the home folder). The
// data-source variables ODBCINI and ODBCSYSINI are written as this program
// has them, since cron passes neither.
class TBatchOptions : public TObject {
    LVX_CLASS(TBatchOptions)
public:
    TBatchOptions() = default;
    ~TBatchOptions() override = default;

    // The argument name of the session file: "session", or "task".
    QString BatchType = QStringLiteral("session");
    QString SessionFile;
    QString LogFile;
    QString BatchFile;
    // The message of the last failed Validate.
    QString ErrorMessage;

    // Every name given, neither the script nor the log the session file
    // itself (the script would overwrite it) nor the log the script, and the
    // session file an existing session file.
    virtual bool Validate();
    // Writes the script, replacing any file of that name (UTF-8, LF, mode 0700).
    virtual void SaveBatchFile();

    // The full path of the running program.
    static QString GetExeName();
    // The script's command line (without "#!/bin/sh").
    QString GetBatchLine() const;
    // "export NAME='value'" for each of ODBCINI and ODBCSYSINI that this
    // program has, the value made absolute; none when neither is set.
    static QStringList GetEnvironmentLines();
    // The path made absolute against the working folder.
    static QString AbsolutePath(const QString& path);

protected:
    bool Fail(const QString& message);

private:
    bool CheckSessionFile();
};
