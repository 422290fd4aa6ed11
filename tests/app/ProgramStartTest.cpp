// The built program's answers to a wrong start, before any database is
// reached: they go to standard error, the exit code is 1 and nothing runs.
#include "core/app/UApp.h"

#include "ProgramTestKit.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace program_test;

// A new fixture is built for each test, so the session files and run logs one test leaves in its
// folder do not reach the next.
class ProgramStartTest : public ::testing::Test {
protected:
    // Goes through Start, so the program sees HOME, a short PATH and the data source variables,
    // and the DISPLAY of the desktop the tests run on does not leak in. The extra variables are
    // inserted last and win over those of the same name.
    TRun Run(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment()) const
    {
        return Start(QStringLiteral(LVX_PROGRAM), arguments, dir.Path(), extra);
    }
    // Returns the full path, which a case needs twice: in the session argument and inside the
    // message expected about it.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    TestDir dir;
};

TEST_F(ProgramStartTest, AnUnknownArgumentIsNamedWithTheKnownNamesAndNothingRunsNotEvenTheRunLog)
{
    // Only the first case passes this path, as a valid logfile beside the misspelt name: that no
    // file appears shows the arguments are refused before the log is opened.
    const QString log = dir.File(QStringLiteral("run.log"));
    const QString known = QStringLiteral(
        "Nothing was run. Arguments are name=value pairs named logfile, session, workspace, source_sql, dest_sql, "
        "sql, db2_username, username, db2_password, password, db2_server, server, db2_protocol, protocol, "
        "db2_hostname, hostname, db2_port, port, db2_unicode.");
    // The errors are listed in the order of the arguments, with the known names once at the end.
    // In the last case SESSION draws no complaint, so case does not matter in a name, and
    // "secret2" is called argument 3 because valid arguments are counted too, from 1.
    const struct {
        const char* name;
        QStringList arguments;
        QStringList errors;
    } cases[] = {
        {"a misspelt name", {"sesion=/jobs/a.uld", "logfile=" + log}, {"unknown argument name \"sesion\".", known}},
        {"options of other programs",
         {"--help", "--version"},
         {"argument 1 is not a name=value pair.", "argument 2 is not a name=value pair.", known}},
        // A stray word may be a password that lost its name: never repeated.
        {"no value is repeated",
         {"SESSION=/jobs/a.uld", "db2_pasword=secret", "secret2"},
         {"unknown argument name \"db2_pasword\".", "argument 3 is not a name=value pair.", known}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun ran = Run(c.arguments);
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        // The whole list is compared, so one additional line, such as a warning of a library,
        // fails the case as well.
        EXPECT_EQ(ErrorLines(ran), c.errors);
        EXPECT_EQ(ran.Output, QByteArray());
        EXPECT_FALSE(QFile::exists(log));
    }
}

TEST_F(ProgramStartTest, WithoutADisplayTheWindowModeSaysSoAndHowToRunWithoutOneInsteadOfAborting)
{
    const QString hint = QStringLiteral("Started with arguments it runs without a display, for example: "
                                        "lantrovex session=/jobs/copy.uld logfile=/jobs/copy.log");
    QProcessEnvironment silentDisplay;
    // No X server answers on display 4711 of this machine.
    silentDisplay.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    // A Wayland session's variables: the windows open on X, through the
    // session's X server (which sets DISPLAY), never aborting without one.
    QProcessEnvironment waylandOnly;
    waylandOnly.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    waylandOnly.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    // The two environments share no name, so the merged one holds all three variables, and the
    // silent X display has to be reported in spite of the Wayland ones.
    QProcessEnvironment waylandAndSilentX = waylandOnly;
    waylandAndSilentX.insert(silentDisplay);
    const struct {
        const char* name;
        QProcessEnvironment environment;
        QString problem;
    } cases[] = {
        {"no DISPLAY", {}, "Lantrovex cannot open its windows: DISPLAY is not set."},
        {"a display that does not answer", silentDisplay,
         "Lantrovex cannot open its windows: the X display \":4711\" does not answer."},
        {"a Wayland socket without DISPLAY", waylandOnly, "Lantrovex cannot open its windows: DISPLAY is not set."},
        {"a Wayland session whose X display does not answer", waylandAndSilentX,
         "Lantrovex cannot open its windows: the X display \":4711\" does not answer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty argument list is what selects the window mode.
        const TRun ran = Run({}, c.environment);
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        EXPECT_EQ(ErrorLines(ran), (QStringList{c.problem, hint}));
    }
}

// Without logon arguments both sides log on from the session file: what is
// wrong with the file is said before the logon's own line.
TEST_F(ProgramStartTest, ASessionFileThatCannotGiveTheLogonsIsNamedWithWhatIsWrongWithIt)
{
    const QString missing = dir.File(QStringLiteral("gone.uld"));
    const QString empty = WriteFile(QStringLiteral("empty.uld"), "");
    const QString notes = WriteFile(QStringLiteral("notes.uld"), "[Notes]\r\nText=copy the orders\r\n");
    // Has the section [Load], so it passes as a session file, and the missing logon is the first
    // thing left to report.
    const QString noLogons = WriteFile(QStringLiteral("copy.uld"), "[Load]\r\nConvertType=TableToTable\r\n");
    // The folder carries a session file's extension, so its name alone does not give it away.
    const QString folder = dir.File(QStringLiteral("jobs.uld"));
    QDir(dir.Path()).mkdir(QStringLiteral("jobs.uld"));
    const QString unreadable = WriteFile(QStringLiteral("locked.uld"), "[Load]\r\nConvertType=TableToTable\r\n");
    // No permission flag at all takes the right to read from the owner too.
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // Neither side has a logon, yet only the source is named: the start ends at the first side
    // that fails.
    const QString noLogon = QStringLiteral("Can not logon Source DB, no cmd params, no ini values.");
    const struct {
        const char* name;
        QString file;
        QStringList errors;
    } cases[] = {
        {"missing", missing, {"session file: " + missing + " not exists.", noLogon}},
        {"a folder", folder, {"session file: " + folder + " is a folder, not a session file.", noLogon}},
        {"empty", empty, {"session file: " + empty + " is not a session file: it has no section [Load].", noLogon}},
        {"another kind of file",
         notes,
         {"session file: " + notes + " is not a session file: it has no section [Load].", noLogon}},
        {"unreadable", unreadable, {"session file: " + unreadable + " can not be read: Permission denied.", noLogon}},
        // How to give them follows the line that says they are missing.
        {"a session without logons",
         noLogons,
         {noLogon, "The session file " + noLogons +
                       " has no section [SourceDB]: save the session with its logons (\"Save & Make Batch File\" of "
                       "the wizard saves both logons into it), or give the logon as arguments: db2_username, "
                       "db2_password, db2_server, db2_protocol, db2_hostname, db2_port, db2_unicode."}},
        {"no session file",
         {},
         {noLogon, "Name a session file that holds the logons (\"Save & Make Batch File\" of the wizard saves both "
                   "logons into it), or give the logon as arguments: db2_username, db2_password, db2_server, "
                   "db2_protocol, db2_hostname, db2_port, db2_unicode."}},
    };
    // Root reads every file: the program runs without that right.
    auto run = [&](const QStringList& arguments) {
        if (geteuid() != 0)
            return Run(arguments);
        // The bounding set limits the capabilities root gets when setpriv executes the program, so
        // the locked file's permissions count again. If setpriv can not be started, WaitFor
        // returns ExitCode -1 and the case fails instead of passing unnoticed.
        return Start(QStringLiteral("setpriv"),
                     QStringList{"--bounding-set=-dac_override,-dac_read_search", "--", QStringLiteral(LVX_PROGRAM)} +
                         arguments,
                     dir.Path());
    };
    const QString log = dir.File(QStringLiteral("run.log"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList session = c.file.isEmpty() ? QStringList() : QStringList{QStringLiteral("session=") + c.file};
        // Without any argument the program would open its windows, so the case without a session
        // file passes an empty logfile: the list is not empty and the errors still go to standard
        // error.
        const TRun ran = run(session.isEmpty() ? QStringList{QStringLiteral("logfile=")} : session);
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        EXPECT_EQ(ErrorLines(ran), c.errors);

        // The same lines, with their level, in a run log when one is given.
        QFile::remove(log);
        // The log of the case before is removed first, as its lines could otherwise satisfy this
        // one. The session list is copied because the logfile is appended to it.
        const TRun logged = run(QStringList(session) << QStringLiteral("logfile=") + log);
        // With a run log the errors move there; they are not written to both places.
        EXPECT_EQ(logged.Errors, QByteArray());
        const QString text = QString::fromUtf8(ReadFileBytes(log));
        // Each match runs from the level to the line end, so a message with more text after it
        // does not pass. What precedes the level, and the order of the lines, is left open.
        for (const QString& error : c.errors)
            EXPECT_TRUE(text.contains(QStringLiteral("[error]\t") + error + QStringLiteral("\r\n")))
                << text.toStdString();
    }
}

} // namespace
