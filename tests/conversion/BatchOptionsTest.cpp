/*
 * Covers the batch options in four steps: validation of the file names, the shell script written
 * from them, the masking of passwords in logon text, and the logons saved into the session file.
 * Validation and masking are tables of cases, while the other two tests save real files into a
 * TestDir and read them back. The options keep their result in fields, so a test sets the fields,
 * calls Validate and then looks at ErrorMessage. The logon test depends on its order: a refused
 * validation, a filled logon, then two saves.
 */
#include "TestUtil.h"
#include "conversion/batch/UBatchOptions.h"
#include "conversion/batch/ULogonBatchOptions.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "platform/scheduler/ShellScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Fills in enough for the logon to pass validation. The password is a parameter because the logon
// test needs one with a double quote inside.
void FillLogon(TDB2DBLogonOption& logon, const QString& password)
{
    logon.Username = QStringLiteral("db2inst1");
    logon.Password = password;
    logon.Database = QStringLiteral("SAMPLE");
    logon.Protocol = QStringLiteral("TCPIP");
    logon.Hostname = QStringLiteral("db.example.com");
    logon.Port = QStringLiteral("50000");
}

TEST(BatchOptions, ValidateNamesTheFirstMissingOrCollidingFile)
{
    TestDir dir;
    const QString job = dir.File(QStringLiteral("a.uld"));
    WriteBytes(job, "[Load]\r\nConvertType=TableToTable\r\n");
    WriteBytes(dir.File(QStringLiteral("notes.txt")), "not a session\r\n");
    // The message expected is that of the first rule broken. The collision rows name /j/a.uld,
    // which does not exist either, yet the collision is reported, so names are compared before the
    // disk is looked at. /j/../j/a.uld and /j/./a.uld count as /j/a.uld, which shows that paths
    // are resolved before they are compared.
    const struct {
        const char* session;
        const char* log;
        const char* batch;
        const char* message;
    } cases[] = {
        {"", "/j/a.log", "/j/a.sh", "Please enter sessoin file name."},
        {"/j/a.uld", "", "/j/a.sh", "Please enter log file name."},
        {"/j/a.uld", "/j/a.log", "", "Please enter batch file name."},
        {"/j/a.uld", "/j/a.log", "/j/../j/a.uld", "The batch file must not be the session file."},
        {"/j/a.uld", "/j/./a.uld", "/j/a.sh", "The log file must not be the session file."},
        {"/j/a.uld", "/j/a.sh", "/j/a.sh", "The log file must not be the batch file."},
        // Never a script for a session that is not there, nor logons
        // written into a file that is no session.
        // The command line's own check, with its words.
        {"/j/a.uld", "/j/a.log", "/j/a.sh", "session file: /j/a.uld not exists."},
        {"@/gone.uld", "/j/a.log", "/j/a.sh", "session file: @/gone.uld not exists."},
        {"@/notes.txt", "/j/a.log", "/j/a.sh", "session file: @/notes.txt is not a session file."},
        {"@", "/j/a.log", "/j/a.sh", "session file: @ is a folder, not a session file."},
        {"@/a.uld", "/j/a.log", "/j/a.sh", ""},
    };
    // "@" stands for this test's folder.
    const auto path = [&](const char* text) { return QString::fromUtf8(text).replace(u'@', dir.Path()); };
    for (const auto& c : cases) {
        TBatchOptions options;
        options.SessionFile = path(c.session);
        options.LogFile = path(c.log);
        options.BatchFile = path(c.batch);
        // An empty message marks the row that must pass, so Validate has to return true exactly
        // there.
        EXPECT_EQ(options.Validate(), *c.message == 0) << c.message;
        // The expected text goes through path as well, because the message quotes the session file
        // with its real folder. For the passing row the field must be empty.
        EXPECT_EQ(options.ErrorMessage, path(c.message));
    }
}

TEST(BatchOptions, TheScriptRunsTheProgramWithAbsoluteSingleQuotedPaths)
{
    TestDir dir;
    // The apostrophe would end a single-quoted shell word early, and the spaces and the percent
    // sign must reach the script unchanged.
    const QString folder = dir.File(QStringLiteral("it's 100% mine"));
    QDir().mkpath(folder);
    // The relative names below resolve against the current folder, which belongs to the whole
    // process, so the old one is put back right after the save.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // The data-source lines of the script have a test of their own.
    EnvironmentScope environment;
    environment.Unset("ODBCINI");
    environment.Unset("ODBCSYSINI");

    TBatchOptions options;
    options.SessionFile = QStringLiteral("daily.uld");
    options.LogFile = QStringLiteral("daily.log");
    options.BatchFile = QStringLiteral("daily.sh");
    options.SaveBatchFile();
    QDir::setCurrent(previous);

    // Single quotes have no escape in the shell, so an apostrophe closes them, follows as \' and
    // opens them again: it's becomes it'\''s.
    const QString quotedFolder = QString(folder).replace(u'\'', QStringLiteral("'\\''"));
    // The two-argument arg fills both markers in one pass, so a percent sign inside a path cannot
    // be mistaken for a marker.
    const QString expected = QStringLiteral("#!/bin/sh\nexec '%1'  session='%2/daily.uld' logfile='%2/daily.log'\n")
                                 .arg(QCoreApplication::applicationFilePath(), quotedFolder);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/daily.sh")), expected.toUtf8());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/daily.sh")).isExecutable());
}

TEST(LogonBatchOptions, MaskPasswordHidesTheWholePassword)
{
    // The mask has six stars whatever the length of the password, even for an empty one. A value
    // without a closing quote is masked to its end and gets the quote, although the password
    // passed is another, and a text without a password field comes back unchanged.
    const struct {
        const char* text;
        const char* password;
        const char* expected;
    } cases[] = {
        {R"( db2_username="u" db2_password="secret" db2_server="S")", "secret",
         R"( db2_username="u" db2_password="******" db2_server="S")"},
        {R"( db2_password="se"cr"et" db2_server="S")", R"(se"cr"et)", R"( db2_password="******" db2_server="S")"},
        {R"( db2_password="" db2_server="S")", "", R"( db2_password="******" db2_server="S")"},
        {R"( PASSWORD="abc)", "other", R"( PASSWORD="******")"},
        {R"( db2_username="u")", "secret", R"( db2_username="u")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLogonBatchOptions::MaskPassword(QString::fromUtf8(c.text), QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(LogonBatchOptions, LogonsAreCheckedFirstAndWrittenScrambledBesideTheSession)
{
    TestDir dir;
    const QString session = dir.File(QStringLiteral("job.uld"));
    WriteBytes(session, "[Load]\r\nSourceTable=ORDERS\r\n");
    TDB2DBLogonOption source;
    TLogonBatchOptions options;
    // The options hold a pointer to source, so the fields filled in and changed further down count
    // at the next call.
    options.SourceLogon = &source;
    options.SessionFile = session;
    options.LogFile = dir.File(QStringLiteral("job.log"));
    options.BatchFile = dir.File(QStringLiteral("job.sh"));
    // The three file names are valid here, so the refusal comes from the logon, whose user name is
    // still empty.
    EXPECT_FALSE(options.Validate());
    EXPECT_EQ(options.ErrorMessage, QStringLiteral("Please enter Username."));

    FillLogon(source, QStringLiteral("pa\"ss"));
    ASSERT_TRUE(options.Validate());
    EXPECT_EQ(options.GetSourceKind(), QStringLiteral("DB2"));
    EXPECT_EQ(options.GetTargetKind(), QString());
    EXPECT_EQ(options.GetTargetLogonText(), QString());
    // The two halves of pa"ss are looked for with their outer quotes. A mask that stopped at the
    // inner quote would leave ss" behind and fail the next check.
    EXPECT_FALSE(options.GetSourceLogonText().contains(QStringLiteral("\"pa")));
    EXPECT_FALSE(options.GetSourceLogonText().contains(QStringLiteral("ss\"")));
    EXPECT_TRUE(options.GetSourceLogonText().contains(QStringLiteral("db2_password=\"******\"")));

    // Twice: the second save rewrites the section in place.
    options.SaveBatchFile();
    // A new user name shows that the second save stores current values and does not just find a
    // section and leave it.
    source.Username = QStringLiteral("other");
    options.SaveBatchFile();
    const QString text = QString::fromUtf8(ReadFileBytes(session));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Load]\r\nSourceTable=ORDERS\r\n"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("[SourceDB]")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("other"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("pa\"ss"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[TargetDB]")));
    TDB2DBLogonOption back;
    // Loading the section gives the plain password again, so the stored form must be one that
    // LoadFromIni can turn back.
    back.LoadFromIni(session, QStringLiteral("SourceDB"));
    EXPECT_EQ(back.Password, QStringLiteral("pa\"ss"));
    EXPECT_TRUE(QFile::exists(options.BatchFile));
}

} // namespace
