// The built program run as cron runs it: no display, no language settings,
// a sparse environment, against the test database.
#include "conversion/batch/ULogonBatchOptions.h"
#include "core/app/UApp.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"
#include "core/text/UStringList.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "platform/scheduler/Crontab.h"
#include "platform/scheduler/ShellScript.h"
#include "platform/scheduler/TaskRun.h"

#include "platform/cli/UniQuery.h"

#include "CommitCutProxy.h"
#include "ProgramTestKit.h"
#include "TestDatabase.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using namespace program_test;

class LantrovexDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        table = UniqueName(QStringLiteral("E2E"));
        ExecSql(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
    }
    void TearDown() override
    {
        if (!table.isEmpty())
            ExecSql(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
        DbTest::TearDown();
    }

    static std::unique_ptr<TDB2DBLogonOption> Logon(const QString& dsn, const QString& password = QString())
    {
        std::unique_ptr<TDB2DBLogonOption> option = TestLogonOption(dsn);
        if (!password.isNull())
            option->Password = password;
        return option;
    }
    // A session file holding both logons as the batch dialog writes them.
    QString WriteLogons(const QString& name, const QString& password = QString())
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        const QString file = dir.File(name);
        Logon(config.SourceDsn, password)->SaveToIni(file, QStringLiteral("SourceDB"));
        Logon(config.TargetDsn, password)->SaveToIni(file, QStringLiteral("TargetDB"));
        return file;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    // Runs the program with the arguments in cron's environment: no DISPLAY,
    // no LANG, HOME and the data sources only.
    TRun Run(const QStringList& arguments) const { return Start(QStringLiteral(LVX_PROGRAM), arguments, dir.Path()); }

    // Logon arguments: both sides on the source database.
    static QStringList LogonArguments()
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        return {QStringLiteral("db2_server=") + config.SourceDsn, QStringLiteral("db2_username=") + config.User,
                QStringLiteral("db2_password=") + config.Password, QStringLiteral("db2_unicode=True")};
    }
    QString RunLog() const { return dir.File(QStringLiteral("run.log")); }
    QString LogArgument() const { return QStringLiteral("logfile=") + RunLog(); }
    // The run log's lines without their time stamps.
    QStringList LogLines() const { return LogLines(RunLog()); }
    static QStringList LogLines(const QString& runLog)
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(ReadFileBytes(runLog)).split(QStringLiteral("\r\n"))) {
            if (!line.isEmpty())
                lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        }
        return lines;
    }
    // A long copy stopped: only whole blocks of 1000 rows committed, and
    // the run log says "Stopped" and ends with their total.
    void ExpectStoppedAfterWholeBlocks(int rows) const
    {
        EXPECT_LT(rows, 20003);
        EXPECT_EQ(rows % 1000, 0) << "only whole committed blocks";
        const QStringList lines = LogLines();
        EXPECT_TRUE(lines.contains(QStringLiteral("Stopped"))) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(lines.size() - 2),
                  (QStringList{QStringLiteral("Total Convert Records: %1").arg(rows), QStringLiteral("End Convert")}))
            << lines.join(u'\n').toStdString();
    }
    bool TableExists(const QString& name)
    {
        return !FirstColumn(QStringLiteral("SELECT tablename FROM pg_tables WHERE tablename = '%1'").arg(name))
                    .isEmpty();
    }

    TestDir dir;
    QString table;
};

TEST_F(LantrovexDbTest, AnSqlFileRunsSilentlyAndAFailingStatementStopsItAndEndsTheRunWithExitOne)
{
    const QByteArray create =
        QStringLiteral("CREATE TABLE \"%1\" (ID INTEGER);\nINSERT INTO \"%1\" VALUES (7)").arg(table).toUtf8();
    const QString sql = WriteFile(QStringLiteral("create.sql"), create);
    const TRun ran = Run(LogonArguments() << QStringLiteral("source_sql=") + sql << LogArgument());
    ASSERT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString() << ran.Errors.toStdString();
    EXPECT_EQ(ran.Output + ran.Errors, QByteArray());
    EXPECT_EQ(FirstColumn(QStringLiteral("SELECT ID FROM \"%1\"").arg(table)), QStringList{QStringLiteral("7")});
    EXPECT_EQ(LogLines(), (QStringList{"[info]\tstart execute sql.", "[info]\t" + QString::fromUtf8(create),
                                       "[info]\tend execute sql."}));

    QFile::remove(RunLog());
    const QString failing =
        WriteFile(QStringLiteral("fail.sql"), QStringLiteral("INSERT INTO \"%1\" VALUES (8);\n"
                                                             "INSERT INTO \"NO_SUCH_TABLE\" VALUES (9);\n"
                                                             "INSERT INTO \"%1\" VALUES (10)")
                                                  .arg(table)
                                                  .toUtf8());
    const TRun failed = Run(LogonArguments() << QStringLiteral("dest_sql=") + failing << LogArgument());
    EXPECT_EQ(failed.ExitCode, ExitFailure);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("[error]\texception: "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("NO_SUCH_TABLE"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("[info]\tend execute sql."));
    EXPECT_EQ(FirstColumn(QStringLiteral("SELECT ID FROM \"%1\" ORDER BY ID").arg(table)),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}

TEST_F(LantrovexDbTest, AFailedLogonOrAnUnwritableRunLogRunsNothing)
{
    const QString sql =
        WriteFile(QStringLiteral("create.sql"), QStringLiteral("CREATE TABLE \"%1\" (ID INTEGER)").arg(table).toUtf8());
    const QString wrong = WriteLogons(QStringLiteral("wrong.uld"), QStringLiteral("not the password"));
    const TRun refused = Run({QStringLiteral("session=") + wrong, QStringLiteral("source_sql=") + sql, LogArgument()});
    EXPECT_EQ(refused.ExitCode, ExitFailure);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[error]\tCan not via ini login database ") +
                                    TestDatabaseConfig::Get().SourceDsn + QStringLiteral(". ")))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("not the password")));
    EXPECT_FALSE(TableExists(table));

    const QString missingFolder = dir.File(QStringLiteral("no such folder/run.log"));
    const TRun unlogged =
        Run(LogonArguments() << QStringLiteral("source_sql=") + sql << QStringLiteral("logfile=") + missingFolder);
    EXPECT_EQ(unlogged.ExitCode, ExitFailure);
    EXPECT_EQ(QString::fromUtf8(unlogged.Errors),
              QStringLiteral("Cannot open file \"%1\". No such file or directory\n").arg(missingFolder));
    EXPECT_FALSE(TableExists(table));
}

TEST_F(LantrovexDbTest, AWorkspaceReportsEachMissingOrForeignSessionAfterOneLogonAndExitsOne)
{
    const QString session = WriteLogons(QStringLiteral("logon.uld"));
    const QString capitals = WriteLogons(QStringLiteral("copy.ULD"));
    const QString missing = dir.File(QStringLiteral("gone.uld"));
    const QString workspace =
        WriteFile(QStringLiteral("jobs.txt"), (missing + "\r\n" + capitals + "\r\n\r\n").toUtf8());
    const TRun ran =
        Run({QStringLiteral("session=") + session, QStringLiteral("workspace=") + workspace, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(LogLines(), (QStringList{"[info]\t" + workspace, "[error]\tsession file: " + missing + " not exists.",
                                       "[info]\t" + capitals, "[error]\tinvalid session file: " + capitals}));
}

TEST_F(LantrovexDbTest, TheLogonComesFromArgumentsOnlyWhenOneNamesAServerAndFailsAtTheFirstSideThatCannot)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    // A session without tables, with the logons given: one that logs on
    // goes on to run it, which fails on its empty source table.
    auto session = [&](const QString& name, const QString& sourcePassword, const QString& targetPassword) {
        const QString file = WriteFile(name, "[Load]\r\nConvertType=TableToTable\r\n");
        if (!sourcePassword.isEmpty())
            Logon(config.SourceDsn, sourcePassword)->SaveToIni(file, QStringLiteral("SourceDB"));
        if (!targetPassword.isEmpty())
            Logon(config.TargetDsn, targetPassword)->SaveToIni(file, QStringLiteral("TargetDB"));
        return file;
    };
    const QString good = config.Password;
    const QString both = session(QStringLiteral("both.uld"), good, good);
    const struct {
        const char* name;
        QStringList arguments;
        // The run log's lines, each as far as given.
        QStringList lines;
    } cases[] = {
        {"a host name alone is no logon by arguments",
         {"session=" + both, "db2_hostname=nowhere.invalid"},
         {"[info]\t" + both, "[error]\tNo source table: the session key SourceTable is empty."}},
        {"no source section",
         {"session=" + session("target.uld", {}, good)},
         {"[error]\tCan not logon Source DB, no cmd params, no ini values.",
          "[error]\tThe session file " + dir.File("target.uld") + " has no section [SourceDB]: "}},
        {"no target section after the source connected",
         {"session=" + session("source.uld", good, {})},
         {"[error]\tCan not logon Target DB, no cmd params, no ini values.",
          "[error]\tThe session file " + dir.File("source.uld") + " has no section [TargetDB]: "}},
        {"a target that refuses after the source connected",
         {"session=" + session("refused.uld", good, QStringLiteral("not the password"))},
         {"[error]\tCan not via ini login database " + config.TargetDsn + ". "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(RunLog());
        const TRun ran = Run(QStringList(c.arguments) << LogArgument());
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList lines = LogLines();
        ASSERT_EQ(lines.size(), c.lines.size()) << lines.join(u'\n').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i])) << lines[i].toStdString();
    }
}

// What unixODBC itself says it reads in that environment ("odbcinst -j"):
// the user's and the system's data source files, the system's driver file.
QStringList OdbcinstFiles(const QProcessEnvironment& environment, const QString& folder)
{
    const TRun listed = StartInEnvironment(QStringLiteral("odbcinst"), {QStringLiteral("-j")}, folder, environment);
    QStringList files;
    for (const char* label : {"USER DATA SOURCES", "SYSTEM DATA SOURCES", "DRIVERS"}) {
        for (const QString& line : QString::fromUtf8(listed.Output).split(u'\n')) {
            if (line.startsWith(QLatin1String(label)))
                files << line.mid(line.indexOf(QStringLiteral(": ")) + 2).trimmed();
        }
    }
    return files;
}

// A database name that is no data source goes to the DB2 driver, which is
// not registered here: the run log says both, with the files unixODBC read,
// also in an environment without ODBCINI (cron's, "env -i").
TEST_F(LantrovexDbTest, ALogonToANameThatIsNoDataSourceNamesTheFilesReadAndWhereToRegisterTheDriver)
{
    const QString home = dir.File(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment cleared;
    cleared.insert(QStringLiteral("HOME"), home);
    QProcessEnvironment testOnes = cleared;
    for (const char* name : {"ODBCINI", "ODBCSYSINI"})
        testOnes.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    const struct {
        const char* name;
        QProcessEnvironment environment;
    } cases[] = {{"the test database's files", testOnes}, {"an environment of HOME alone", cleared}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList files = OdbcinstFiles(c.environment, dir.Path());
        ASSERT_EQ(files.size(), 3);
        // The test's ODBCINI is also its system file: named once.
        const QString dataSources = files[0] == files[1] ? files[0] : files[0] + QStringLiteral(" and ") + files[1];
        QFile::remove(RunLog());
        const TRun ran =
            StartInEnvironment(QStringLiteral(LVX_PROGRAM),
                               {QStringLiteral("db2_server=NODATASOURCE"), QStringLiteral("db2_username=LVX"),
                                QStringLiteral("db2_password=not said"), LogArgument()},
                               dir.Path(), c.environment);
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QString log = QString::fromUtf8(ReadFileBytes(RunLog()));
        EXPECT_TRUE(log.contains(QStringLiteral("[error]\tCan not via cmd login database NODATASOURCE. "
                                                "[unixODBC][Driver Manager]Can't open lib 'DB2' : file not found\n"
                                                "\"NODATASOURCE\" is no data source known to unixODBC, which reads "
                                                "them from ") +
                                 dataSources + QStringLiteral(".\n")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("the DB2 driver \"DB2\", which is not registered: add a section [DB2] "
                                                "with Driver = <instance>/lib/libdb2o.so to ") +
                                 files[2] + QStringLiteral(" or ") + home + QStringLiteral("/.odbcinst.ini (")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("not said")));
    }
}

TEST_F(LantrovexDbTest, TheBatchDialogsScriptRunsFromItsCrontabEntryInCronsBareEnvironmentAndAnOddFolder)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const QString folder = dir.File(QStringLiteral("jobs it's 100% done"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString session = folder + QStringLiteral("/orders copy.uld");
    WriteBytes(session, "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n");
    const auto source = Logon(config.SourceDsn);
    const auto target = Logon(config.TargetDsn);
    TLogonBatchOptions options;
    options.SourceLogon = source.get();
    options.TargetLogon = target.get();
    options.SessionFile = session;
    options.LogFile = folder + QStringLiteral("/orders copy.log");
    options.BatchFile = folder + QStringLiteral("/orders copy.sh");
    ASSERT_TRUE(options.Validate()) << options.ErrorMessage.toStdString();
    options.SaveBatchFile();
    // The dialog names the program that runs it; here that is the test.
    QString script = QString::fromUtf8(ReadFileBytes(options.BatchFile));
    script.replace(ShellScript::Quote(TBatchOptions::GetExeName()), ShellScript::Quote(QStringLiteral(LVX_PROGRAM)));
    WriteBytes(options.BatchFile, script.toUtf8());

    // cron passes no data sources: the script brings those of the program
    // that wrote it (here the test's, which name the test database).
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ODBCINI"));
    const TRun ran =
        StartInEnvironment(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), Crontab::ShellCommand(Crontab::EntryCommand(options.BatchFile))},
                           QDir::homePath(), BareCronEnvironment());
    // Both logons came from the session file, scrambled, and the paths
    // arrived whole: the session is the first thing in the run log.
    const QStringList lines = LogLines(options.LogFile);
    ASSERT_FALSE(lines.isEmpty()) << ran.Errors.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[info]\t") + session);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("login database")));
    EXPECT_EQ(ran.Output, QByteArray());
}

// Copies from the source database into a table of the target database.
class LantrovexCopyDbTest : public LantrovexDbTest {
protected:
    void SetUp() override
    {
        LantrovexDbTest::SetUp();
        if (HasFatalFailure())
            return;
        target = ConnectTestDatabase(TestSide::Target);
        source =
            CreateTable(QStringLiteral("E2E_SRC"), QStringLiteral("\"ID\" INTEGER NOT NULL, \"NAME\" VARCHAR(20)"));
        ExecSql(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 'Zoë'), (2, NULL), (3, '東京')").arg(source));
        destination = UniqueName(QStringLiteral("E2E_DST"));
    }
    void TearDown() override
    {
        if (!target)
            return LantrovexDbTest::TearDown();
        TargetSql(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(destination));
        // After the table, whose triggers call them.
        for (const QString& function : triggerFunctions)
            TargetSql(QStringLiteral("DROP FUNCTION IF EXISTS \"%1\"()").arg(function));
        // Every run keeps its rejected rows in a file of its own.
        for (const QString& file : KeptBadFiles(GetTableBadFileName(source)))
            QFile::remove(file);
        LantrovexDbTest::TearDown();
    }
    void TargetSql(const QString& sql) { ExecOn(*target, sql); }
    // A target table that takes a row a millisecond and 20000 more source
    // rows: a copy is still going well after its first commit. The table
    // and its trigger's function are dropped after the test.
    void MakeSlowCopy()
    {
        TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
        const QString slowFunction = destination + QStringLiteral("_SLOW");
        triggerFunctions << slowFunction;
        TargetSql(QStringLiteral("CREATE FUNCTION \"%1\"() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(0.001);"
                                 " RETURN NEW; END $$ LANGUAGE plpgsql")
                      .arg(slowFunction));
        TargetSql(QStringLiteral("CREATE TRIGGER \"%1\" BEFORE INSERT ON \"%2\" FOR EACH ROW EXECUTE FUNCTION \"%1\"()")
                      .arg(slowFunction, destination));
        ExecSql(QStringLiteral("INSERT INTO \"%1\" SELECT g, 'row' FROM generate_series(4, 20003) g").arg(source));
    }
    // From row 2500 on the target table refuses every row with the server's
    // state and message, raised through the driver as the server raises a
    // full table space. Called again, the state and message change. The
    // trigger's function is dropped after the test.
    void RaiseFromRow2500(const QString& state, const QString& message)
    {
        const QString raise = destination + QStringLiteral("_RAISE");
        if (!triggerFunctions.contains(raise))
            triggerFunctions << raise;
        TargetSql(QStringLiteral("CREATE OR REPLACE FUNCTION \"%1\"() RETURNS trigger AS $$ BEGIN"
                                 " RAISE EXCEPTION '%2' USING ERRCODE = '%3'; END $$ LANGUAGE plpgsql")
                      .arg(raise, QString(message).replace(u'\'', QStringLiteral("''")), state));
        TargetSql(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\" ON \"%2\"").arg(raise, destination));
        TargetSql(QStringLiteral("CREATE TRIGGER \"%1\" BEFORE INSERT ON \"%2\" FOR EACH ROW WHEN (NEW.\"ID\" >= 2500)"
                                 " EXECUTE FUNCTION \"%1\"()")
                      .arg(raise, destination));
    }
    // The environment of a program whose every connection to the target
    // gets the server setting (a time limit of 300 ms, say): the target's
    // data source with ConnSettings, in an odbc.ini of the test's folder.
    QProcessEnvironment LimitedTargetConnections(const QString& setting, int milliseconds)
    {
        const QByteArray section = '[' + TestDatabaseConfig::Get().TargetDsn.toUtf8() + "]\n";
        QByteArray ini = ReadFileBytes(qEnvironmentVariable("ODBCINI"));
        EXPECT_TRUE(ini.contains(section));
        const QString odbcIni = dir.File(QStringLiteral("odbc.ini"));
        WriteBytes(odbcIni, ini.replace(section, section + "ConnSettings=SET " + setting.toUtf8() + " = " +
                                                     QByteArray::number(milliseconds) + '\n'));
        QProcessEnvironment limited;
        limited.insert(QStringLiteral("ODBCINI"), odbcIni);
        return limited;
    }
    // The rows of the target table another session sees: those committed.
    static int CommittedRows(const QString& table)
    {
        return FirstColumnOf(*ConnectTestDatabase(TestSide::Target),
                             QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table))
            .value(0)
            .toInt();
    }
    QStringList TargetRows()
    {
        return FirstColumnOf(
            *target, QStringLiteral("SELECT \"ID\" || ':' || COALESCE(\"NAME\", '-') FROM \"%1\" ORDER BY \"ID\"")
                         .arg(destination));
    }
    // A session of the type with its source keys, this test's target table
    // appended to, and both logons.
    QString WriteSession(const QString& name, const QByteArray& typeAndSource)
    {
        const QString schema = TestDatabaseConfig::Get().User;
        const QString file = WriteFile(
            name,
            "[Load]\r\n" + typeAndSource +
                QStringLiteral("DestSchema=%1\r\nDestTable=%2\r\nLoadType=0\r\n").arg(schema, destination).toUtf8());
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        Logon(config.SourceDsn)->SaveToIni(file, QStringLiteral("SourceDB"));
        Logon(config.TargetDsn)->SaveToIni(file, QStringLiteral("TargetDB"));
        return file;
    }
    QString TableSession()
    {
        return WriteSession(QStringLiteral("table.uld"),
                            QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                           "SourceSchema=%1\r\nSourceTable=%2\r\n")
                                .arg(TestDatabaseConfig::Get().User, source)
                                .toUtf8());
    }

    std::unique_ptr<TUniConnection> target;
    QString source;
    QString destination;
    // The functions of the target table's triggers, dropped after the test.
    QStringList triggerFunctions;
};

TEST_F(LantrovexCopyDbTest, ATableAndAQueryCopyRunFromAWorkspaceOfCrLfLinesOnOneLogon)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString table = TableSession();
    const QString query =
        WriteSession(QStringLiteral("query.ulq"),
                     QStringLiteral("ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                                    "Sql=SELECT \"ID\" + 10 AS \"ID\", \"NAME\" FROM \"%1\" WHERE \"ID\" > 1\r\n")
                         .arg(source)
                         .toUtf8());
    const QString workspace = WriteFile(QStringLiteral("nightly.txt"), (table + "\r\n" + query + "\r\n").toUtf8());
    const TRun ran = Run({QStringLiteral("session=") + table, QStringLiteral("workspace=") + workspace, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(ran.Output + ran.Errors, QByteArray());
    EXPECT_EQ(TargetRows(), (QStringList{"1:Zoë", "2:-", "3:東京", "12:-", "13:東京"}));
    const QStringList lines = LogLines();
    EXPECT_EQ(lines.count(QStringLiteral("End Convert")), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[info]\t") + query));
}

// A blank line at the end or between the sessions names no session.
TEST_F(LantrovexCopyDbTest, AWorkspaceWithBlankAndWhitespaceLinesRunsItsSessionsAndSucceeds)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QByteArray table = TableSession().toUtf8();
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(end.size() == 1 ? "LF" : "CR LF");
        TargetSql(QStringLiteral("DELETE FROM \"%1\"").arg(destination));
        QFile::remove(RunLog());
        const QString workspace =
            WriteFile(QStringLiteral("nightly.txt"), end + "   " + end + table + end + " \t " + end + end);
        const TRun ran = Run({QStringLiteral("session=") + QString::fromUtf8(table),
                              QStringLiteral("workspace=") + workspace, LogArgument()});
        EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
        EXPECT_EQ(ran.Output + ran.Errors, QByteArray());
        EXPECT_EQ(LogLines().filter(QStringLiteral("[error]")), QStringList()) << LogLines().join(u'\n').toStdString();
        EXPECT_EQ(TargetRows(), (QStringList{"1:Zoë", "2:-", "3:東京"}));
    }
}

// An update key typed in no column's case, which the target's "ID" and "Id"
// both equal without regard to case: Update and Upsert fail the item naming
// both, and no row changes. The key "Id" updates the rows its own column
// finds.
TEST_F(LantrovexCopyDbTest, AnUpdateKeyThatTwoColumnsMatchWithoutRegardToCaseFailsTheItemNamingBoth)
{
    TargetSql(
        QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"Id\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString schema = TestDatabaseConfig::Get().User;
    const QString rows = QStringLiteral("SELECT \"ID\" || ':' || \"Id\" || ':' || COALESCE(\"NAME\", '-') FROM \"%1\" "
                                        "ORDER BY \"Id\"")
                             .arg(destination);
    const QStringList before = {"3:1:old", "2:2:old", "1:3:old"};
    const struct {
        int loadType;
        const char* key;
        QStringList after;
    } cases[] = {
        {2, "id", before},
        {3, "id", before},
        // Keyed on "ID" (11 to 13) they would have found no row.
        {2, "Id", {"11:1:Zoë", "12:2:-", "13:3:東京"}},
        {3, "Id", {"11:1:Zoë", "12:2:-", "13:3:東京"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("LoadType=%1, UpdateKey=%2").arg(c.loadType).arg(c.key).toStdString());
        TargetSql(QStringLiteral("DELETE FROM \"%1\"").arg(destination));
        TargetSql(
            QStringLiteral("INSERT INTO \"%1\" VALUES (1, 3, 'old'), (2, 2, 'old'), (3, 1, 'old')").arg(destination));
        WriteFile(QStringLiteral("key.ulq"),
                  QStringLiteral("[Load]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                                 "Sql=SELECT \"ID\" + 10 AS \"ID\", \"ID\" AS \"Id\", \"NAME\" FROM \"%1\"\r\n"
                                 "DestSchema=%2\r\nDestTable=%3\r\nLoadType=%4\r\nUpdateKey=%5\r\n")
                      .arg(source, schema, destination)
                      .arg(c.loadType)
                      .arg(QString::fromLatin1(c.key))
                      .toUtf8());
        const QString session = WriteLogons(QStringLiteral("key.ulq"));
        QFile::remove(RunLog());
        const TRun ran = Run({QStringLiteral("session=") + session, LogArgument()});
        const QStringList lines = LogLines();
        if (c.after == before) {
            EXPECT_EQ(ran.ExitCode, ExitFailure);
            EXPECT_TRUE(lines.contains(QStringLiteral("[error]\tPlease check Update Key: id is not one of the written "
                                                      "columns; the columns \"ID\" and \"Id\" both match it without "
                                                      "regard to case.")))
                << lines.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(ran.ExitCode, ExitSuccess) << lines.join(u'\n').toStdString();
        }
        EXPECT_EQ(FirstColumnOf(*target, rows), c.after);
    }
}

TEST_F(LantrovexCopyDbTest, ARowTheTargetRefusesGoesToTheRejectedRowFileAndTheRunExitsOne)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    const TRun ran = Run({QStringLiteral("session=") + TableSession(), LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(TargetRows(), (QStringList{"1:Zoë", "3:東京"}));
    const QStringList lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral(".  1 rows can not convert."));
    })) << lines.join(u'\n').toStdString();
    // The NULL that the target refused is an empty field, no empty text,
    // and the run log says NULL.
    EXPECT_TRUE(ReadFileBytes(RunLog()).contains("\r\nCol: 1  Value: NULL  Length: 0\r\n"))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(TakeKeptBadFile(GetTableBadFileName(source)), QByteArray("\xEF\xBB\xBF\"2\",\r\n"));
}

// Run 1 refuses row 1, run 2 row 3, run 3 none: both refused rows are
// still on disk, each in the file its run's log names.
TEST_F(LantrovexCopyDbTest, NoLaterRunDeletesOrOverwritesTheRowsAnEarlierRunRejected)
{
    const QString session = TableSession();
    const QString badFile = GetTableBadFileName(source);
    const auto removeFiles = qScopeGuard([&] {
        for (const QString& file : KeptBadFiles(badFile))
            QFile::remove(file);
    });
    const struct {
        const char* refusedId;
        int exitCode;
    } runs[] = {{"1", ExitFailure}, {"3", ExitFailure}, {"0", ExitSuccess}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.refusedId);
        TargetSql(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(destination));
        TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER CHECK (\"ID\" <> %2), \"NAME\" VARCHAR(20))")
                      .arg(destination, QString::fromLatin1(run.refusedId)));
        EXPECT_EQ(Run({QStringLiteral("session=") + session, LogArgument()}).ExitCode, run.exitCode)
            << LogLines().join(u'\n').toStdString();
    }
    const QStringList kept = KeptBadFiles(badFile);
    ASSERT_EQ(kept.size(), 2) << kept.join(u'\n').toStdString();
    EXPECT_EQ(ReadFileBytes(kept[0]), QByteArray("\xEF\xBB\xBF\"1\",\"Zoë\"\r\n"));
    EXPECT_EQ(ReadFileBytes(kept[1]), QByteArray("\xEF\xBB\xBF\"3\",\"東京\"\r\n"));
    const QStringList notices = LogLines().filter(QStringLiteral("Please see the Bad File: "));
    ASSERT_EQ(notices.size(), 2) << LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(notices[0].endsWith(kept[0] + u'.')) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].endsWith(kept[1] + u'.')) << notices[1].toStdString();
}

// What went wrong is found in the run log by its "[error]" tag.
TEST_F(LantrovexCopyDbTest, TheLinesOfAFailedItemAreErrorLinesOfTheRunLog)
{
    const QString session = TableSession();
    // Partly: a refused row.
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    ASSERT_EQ(Run({QStringLiteral("session=") + session, LogArgument()}).ExitCode, ExitFailure);
    QStringList lines = LogLines();
    const QString badFile = KeptBadFiles(GetTableBadFileName(source)).value(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("[error]\tWrite Data Error, at:  Row 2")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("[error]\tOn record index 4, Please see the Bad File: ") + badFile + u'.'))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("End Convert")));

    // Failed: no row can be written any more.
    TargetSql(QStringLiteral("REVOKE INSERT ON \"%1\" FROM CURRENT_USER").arg(destination));
    QFile::remove(RunLog());
    ASSERT_EQ(Run({QStringLiteral("session=") + session, LogArgument()}).ExitCode, ExitFailure);
    lines = LogLines();
    const qsizetype failed = lines.indexOf(QStringLiteral("[error]\tConvert Failed"));
    ASSERT_GE(failed, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.value(failed + 1),
              QStringLiteral("[error]\tConvertSessionExecutor.Convert GridDataConverter.Execute Exception"));
    EXPECT_TRUE(lines.value(failed + 2).startsWith(QStringLiteral("[error]\t"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[error]\t0 records committed before the failure.")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 0", "End Convert"}));
}

// A server out of a resource (a full disk or table space, its memory, its
// connections) fails every row after the first as it failed that one: the
// item ends "Failed" with the database's message and the rows committed,
// not with good rows rejected up to the error limit. The server raises
// the state from a trigger, through the driver as a full table space
// would. A row's own failure stays a rejected row.
TEST_F(LantrovexCopyDbTest, AServerOutOfAResourceFailsTheItemWithItsCommittedRowsWhereARowsOwnFailureIsRejected)
{
    // 3000 rows committed a thousand at a time, row 10 refused by NOT NULL;
    // from row 2500 on the server raises the state.
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    ExecSql(QStringLiteral("DELETE FROM \"%1\"").arg(source));
    ExecSql(
        QStringLiteral("INSERT INTO \"%1\" SELECT g, CASE WHEN g <> 10 THEN 'row' END FROM generate_series(1, 3000) g")
            .arg(source));
    const QString session = TableSession();
    WriteBytes(session, ReadFileBytes(session).replace("[Load]\r\n", "[Load]\r\nErrorsToAllow=0\r\n"));
    const QString badFile = GetTableBadFileName(source);
    const QString message = QStringLiteral("could not extend file \"base/1/2\": No space left on device");

    const struct {
        const char* state;
        bool failsEveryRow;
    } cases[] = {
        {"53100", true},                                                     // disk full: a full tablespace
        {"53200", true},                                                     // out of memory
        {"53000", true},  {"53300", true}, {"53400", true}, {"57011", true}, // DB2's SQL0289N: a full table space
        {"54032", true},                                                     // DB2: a table at its largest size
        {"22001", false},                                                    // a value too long: each row's own
        {"23505", false},                                                    // a duplicate key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        RaiseFromRow2500(QString::fromLatin1(c.state), message);
        TargetSql(QStringLiteral("TRUNCATE \"%1\"").arg(destination));
        QFile::remove(RunLog());

        const TRun ran = Run({QStringLiteral("session=") + session, LogArgument()});
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList lines = LogLines();
        const QString log = lines.join(u'\n');
        const QStringList rejected =
            QString::fromUtf8(TakeKeptBadFile(badFile).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(rejected.isEmpty()) << log.toStdString();
        EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("\"10\","))) << rejected[0].toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Maxinum error count"))) << log.toStdString();
        if (c.failsEveryRow) {
            EXPECT_EQ(rejected.size(), 1) << rejected.mid(0, 3).join(u'\n').toStdString();
            EXPECT_EQ(CommittedRows(destination), 1999);
            const qsizetype failed = lines.indexOf(QStringLiteral("[error]\tConvert Failed"));
            ASSERT_GE(failed, 0) << log.toStdString();
            EXPECT_TRUE(log.contains(message)) << log.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("[error]\t1999 records committed before the failure.")))
                << log.toStdString();
            EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 1999", "End Convert"}));
        } else {
            EXPECT_EQ(rejected.size(), 1 + 501);
            EXPECT_EQ(CommittedRows(destination), 2498);
            EXPECT_FALSE(lines.contains(QStringLiteral("[error]\tConvert Failed"))) << log.toStdString();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
                return line.endsWith(QStringLiteral(".  502 rows can not convert."));
            })) << log.toStdString();
        }
    }

    // Row by row (an upsert) a full disk ends the item the same way.
    RaiseFromRow2500(QStringLiteral("53100"), QStringLiteral("disk full"));
    TargetSql(QStringLiteral("TRUNCATE \"%1\"").arg(destination));
    QFile::remove(RunLog());
    WriteBytes(session, ReadFileBytes(session).replace("LoadType=0", "LoadType=3\r\nUpdateKey=ID"));
    EXPECT_EQ(Run({QStringLiteral("session=") + session, LogArgument()}).ExitCode, ExitFailure);
    const QStringList lines = LogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("[error]\tConvert Failed"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[error]\t1999 records committed before the failure.")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(CommittedRows(destination), 1999);
    EXPECT_EQ(TakeKeptBadFile(badFile).count("\r\n"), 1);
}

// A lock that another session holds, a time limit of the server, a
// deadlock or a serialization failure fail a row for the server's state,
// not for the row: every row sent meanwhile fails the same way. The item
// ends "Failed" with the server's message and the rows committed, and no
// good row goes to the rejected-row file, whatever the error limit. The
// locks are real: another session holds the row the copy reaches, and the
// program's data source sets the time limit for its connection. The other
// states the server raises from a trigger.
TEST_F(LantrovexCopyDbTest, ALockOrTimeLimitOfTheServerFailsTheItemWithItsCommittedRowsAndRejectsNoRow)
{
    TargetSql(
        QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER PRIMARY KEY, \"NAME\" VARCHAR(20))").arg(destination));
    ExecSql(QStringLiteral("DELETE FROM \"%1\"").arg(source));
    ExecSql(QStringLiteral("INSERT INTO \"%1\" SELECT g, 'row' FROM generate_series(1, 3000) g").arg(source));
    const QString append = TableSession();
    WriteBytes(append, ReadFileBytes(append).replace("[Load]\r\n", "[Load]\r\nErrorsToAllow=0\r\n"));
    const QString update = WriteFile(QStringLiteral("update.uld"),
                                     ReadFileBytes(append).replace("LoadType=0", "LoadType=2\r\nUpdateKey=ID"));
    const QString badFile = GetTableBadFileName(source);
    // The item's end: the server's words, the rows committed before, the
    // target holding exactly those, no rejected row.
    const auto expectFailed = [&](const TRun& ran, const QString& message, const QString& committedSql) {
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList lines = LogLines();
        const QString log = lines.join(u'\n');
        EXPECT_TRUE(lines.contains(QStringLiteral("[error]\tConvert Failed"))) << log.toStdString();
        EXPECT_TRUE(log.contains(message)) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Write Data Error"))) << log.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("[error]\t2000 records committed before the failure.")))
            << log.toStdString();
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 2000", "End Convert"}))
            << log.toStdString();
        EXPECT_EQ(FirstColumnOf(*target, committedSql.arg(destination)), QStringList{"2000"});
        EXPECT_EQ(KeptBadFiles(badFile), QStringList());
        TakeKeptBadFile(badFile);
    };

    // Another session writes row 2500 and holds it: in blocks the Append
    // waits for that session's key, an Update for the row itself.
    const struct {
        const char* setting;
        const char* message;
        bool updating;
    } locks[] = {
        {"lock_timeout", "canceling statement due to lock timeout", false},
        {"statement_timeout", "canceling statement due to statement timeout", false},
        {"lock_timeout", "canceling statement due to lock timeout", true},
    };
    for (const auto& c : locks) {
        SCOPED_TRACE(std::string(c.setting) + (c.updating ? ", Update" : ", Append"));
        TargetSql(QStringLiteral("TRUNCATE \"%1\"").arg(destination));
        if (c.updating)
            TargetSql(
                QStringLiteral("INSERT INTO \"%1\" SELECT g, 'old' FROM generate_series(1, 3000) g").arg(destination));
        QFile::remove(RunLog());
        // A time limit for every connection the program makes to the target.
        const QProcessEnvironment limited = LimitedTargetConnections(QString::fromLatin1(c.setting), 300);
        auto holder = ConnectTestDatabase(TestSide::Target);
        holder->StartTransaction();
        ExecOn(*holder, c.updating
                            ? QStringLiteral("SELECT * FROM \"%1\" WHERE \"ID\" = 2500 FOR UPDATE").arg(destination)
                            : QStringLiteral("INSERT INTO \"%1\" VALUES (2500, 'held')").arg(destination));
        const TRun ran =
            Start(QStringLiteral(LVX_PROGRAM),
                  {QStringLiteral("session=") + (c.updating ? update : append), LogArgument()}, dir.Path(), limited);
        holder->Rollback();
        expectFailed(ran, QString::fromLatin1(c.message),
                     QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"NAME\" = 'row'"));
    }

    // Every state of the kind, raised by the server from row 2500 on.
    for (const char* state : {"55P03", "57014", "57033", "40P01", "40001"}) {
        SCOPED_TRACE(state);
        const QString message = QStringLiteral("the server state %1").arg(QString::fromLatin1(state));
        RaiseFromRow2500(QString::fromLatin1(state), message);
        TargetSql(QStringLiteral("TRUNCATE \"%1\"").arg(destination));
        QFile::remove(RunLog());
        expectFailed(Run({QStringLiteral("session=") + append, LogArgument()}), message,
                     QStringLiteral("SELECT COUNT(*) FROM \"%1\""));
    }
}

// A table that is not there (dropped, renamed, never made) fails the item
// that needs it, naming the side and the table before the driver's words;
// the items and sessions after it still run.
TEST_F(LantrovexCopyDbTest, AMissingSourceOrTargetTableFailsItsItemNamingTheSideAndTheTable)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString schema = TestDatabaseConfig::Get().User;
    const QString gone = UniqueName(QStringLiteral("E2E_GONE"));
    const QString goneSource = QStringLiteral("Source table \"%1\".\"%2\" can not be read: ").arg(schema, gone);
    const QString goneTarget = QStringLiteral("Target table \"%1\".\"%2\" can not be written: ").arg(schema, gone);
    const auto table = [&](const QString& from, const QString& into, int loadType) {
        return QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceSchema=%1\r\n"
                              "SourceTable=%2\r\nDestSchema=%1\r\nDestTable=%3\r\nLoadType=%4\r\nUpdateKey=ID\r\n")
            .arg(schema, from, into)
            .arg(loadType);
    };
    const auto similar = [&](const QStringList& from, const QString& into) {
        return QStringLiteral(
                   "ConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\nSourceSchema=%1\r\n"
                   "SelectedItems=%2\r\nDestSchema=%1\r\nDestTable=%3\r\nLoadType=0\r\n")
            .arg(schema, TStringList(from).CommaText(), into);
    };
    const struct {
        const char* name;
        QString file;
        QString load;
        QString failure;
        // Lines of the items that still ran.
        QStringList after;
    } cases[] = {
        {"a table copy from a missing table", "source.uld", table(gone, destination, 0), goneSource, {}},
        {"a query of a missing table",
         "query.ulq",
         QStringLiteral("ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nSql=SELECT * FROM \"%1\"\r\n"
                        "DestSchema=%2\r\nDestTable=%3\r\nLoadType=0\r\n")
             .arg(gone, schema, destination),
         QStringLiteral("Source query can not be run: "),
         {}},
        {"appending to a missing table", "append.uld", table(source, gone, 0), goneTarget, {}},
        {"replacing a missing table's rows", "replace.uld", table(source, gone, 1), goneTarget, {}},
        {"updating a missing table", "update.uld", table(source, gone, 2), goneTarget, {}},
        {"upserting into a missing table", "upsert.uld", table(source, gone, 3), goneTarget, {}},
        {"many tables, one of them missing",
         "many.ula",
         QStringLiteral(
             "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\nSourceSchema=%1\r\n"
             "SelectedItems=%2\r\nTableMaps=-1;%3;%4|-1;%5;%4\r\nDestSchema=%1\r\nLoadType=Append\r\n")
             .arg(schema, TStringList({gone, source}).CommaText(), gone, destination, source),
         goneSource,
         {"Succeeded 1 tables"}},
        // The first table opens the target the others share: they fail with it.
        {"similar tables, the first of them missing",
         "first.uls",
         similar({gone, source}, destination),
         goneSource,
         {"Failed (partly) 2 tables"}},
        {"similar tables into a missing table", "into.uls", similar({source}, gone), goneTarget, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.file, ("[Load]\r\n" + c.load).toUtf8());
        const QString session = WriteLogons(c.file);
        QFile::remove(RunLog());
        const TRun ran = Run({QStringLiteral("session=") + session, LogArgument()});
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList lines = LogLines();
        const qsizetype failed = lines.indexOf(QStringLiteral("[error]\tConvert Failed"));
        ASSERT_GE(failed, 0) << lines.join(u'\n').toStdString();
        const QString reason = lines.value(failed + 2);
        EXPECT_TRUE(reason.startsWith(QStringLiteral("[error]\t") + c.failure)) << lines.join(u'\n').toStdString();
        // The driver's own words follow, naming the table as the server knows it.
        EXPECT_TRUE(reason.contains(QStringLiteral("does not exist"))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(gone)) << reason.toStdString();
        for (const QString& line : c.after)
            EXPECT_TRUE(lines.contains(line)) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("End Convert")));
    }

    // A session of a workspace that fails so leaves the next one to run.
    const QString workspace =
        WriteFile(QStringLiteral("nightly.txt"),
                  (dir.File(QStringLiteral("source.uld")) + "\n" + TableSession() + "\n").toUtf8());
    TargetSql(QStringLiteral("DELETE FROM \"%1\"").arg(destination));
    const TRun ran =
        Run({QStringLiteral("session=") + TableSession(), QStringLiteral("workspace=") + workspace, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(TargetRows(), (QStringList{"1:Zoë", "2:-", "3:東京"})) << LogLines().join(u'\n').toStdString();
}

TEST_F(LantrovexCopyDbTest, ARejectedRowFileThatCannotBeMadeIsReportedOnce)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    // A file where the folder of the rejected-row files should be, as full
    // a place as a full disk: the item fails as it starts.
    const QString documents = GetProductDocumentsDir();
    const FolderBlocked blocked(documents);
    const QString session = TableSession();
    const QRegularExpression failure(
        QStringLiteral("^Cannot write the bad file: Cannot create folder \"%1\"\\. Not a directory$")
            .arg(QRegularExpression::escape(QDir::cleanPath(documents))));

    const TRun unlogged = Run({QStringLiteral("session=") + session});
    EXPECT_EQ(unlogged.ExitCode, ExitFailure);
    const QStringList printed = ErrorLines(unlogged).filter(QStringLiteral("Cannot write the bad file"));
    ASSERT_EQ(printed.size(), 1) << unlogged.Errors.toStdString();
    EXPECT_TRUE(failure.match(printed[0]).hasMatch()) << printed[0].toStdString();

    const TRun logged = Run({QStringLiteral("session=") + session, LogArgument()});
    EXPECT_EQ(logged.ExitCode, ExitFailure);
    const QStringList lines = LogLines().filter(QStringLiteral("Cannot write the bad file"));
    ASSERT_EQ(lines.size(), 1) << LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[error]\t")));
    EXPECT_TRUE(failure.match(lines[0].mid(8)).hasMatch()) << lines[0].toStdString();
}

TEST_F(LantrovexCopyDbTest, WithoutARunLogOnlyAFailureSpeaksOnStandardError)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString session = TableSession();
    const TRun ran = Run({QStringLiteral("session=") + session});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << ran.Errors.toStdString();
    EXPECT_EQ(ran.Output + ran.Errors, QByteArray());

    // A refused row: the session's lines, as the run log would have them.
    TargetSql(QStringLiteral("DROP TABLE \"%1\"").arg(destination));
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    const TRun partly = Run({QStringLiteral("session=") + session});
    EXPECT_EQ(partly.ExitCode, ExitFailure);
    EXPECT_EQ(partly.Output, QByteArray());
    const QStringList lines = ErrorLines(partly);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Start Convert"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral(".  1 rows can not convert."));
    })) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("End Convert"));

    // A logon that fails: its message alone, which says that the name is no
    // data source and that the driver it went to is not there.
    QString text = QString::fromUtf8(ReadFileBytes(session));
    text.replace(QRegularExpression(QStringLiteral("\\[SourceDB\\][^\\[]*")), QString());
    WriteBytes(session, text.toUtf8());
    const TRun refused = Run({QStringLiteral("session=") + session, QStringLiteral("db2_server=NO_SUCH_DSN")});
    EXPECT_EQ(refused.ExitCode, ExitFailure);
    ASSERT_EQ(ErrorLines(refused).size(), 3) << refused.Errors.toStdString();
    EXPECT_TRUE(ErrorLines(refused)[0].startsWith(QStringLiteral("Can not via cmd login database NO_SUCH_DSN. ")))
        << refused.Errors.toStdString();
    EXPECT_TRUE(ErrorLines(refused)[1].startsWith(QStringLiteral("\"NO_SUCH_DSN\" is no data source known to ")))
        << refused.Errors.toStdString();
}

TEST_F(LantrovexCopyDbTest, ARunLogThatFillsUpEndsTheRunSayingSoOnStandardErrorWithExitOne)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString session = TableSession();
    ASSERT_EQ(Run({QStringLiteral("session=") + session, LogArgument()}).ExitCode, ExitSuccess);
    // Room for the session's name and "Start Convert" only: the disk is full
    // when the item's end lines come.
    const QStringList lines = QString::fromUtf8(ReadFileBytes(RunLog())).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    const qint64 room = (lines[0] + lines[1]).toUtf8().size() + 4 + 10;
    QFile::remove(RunLog());
    TRun ran;
    {
        const FileSizeLimit full(room);
        ran = Run({QStringLiteral("session=") + session, LogArgument()});
    }
    EXPECT_EQ(ran.ExitCode, ExitFailure) << LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(ran.Errors.startsWith("Cannot write file \"" + RunLog().toUtf8() + "\". ")) << ran.Errors.toStdString();
    EXPECT_EQ(LogLines().mid(0, 2),
              (QStringList{QStringLiteral("[info]\t") + session, QStringLiteral("Start Convert")}));
}

// A service or cron job may run under a file-size limit: the first write
// past it must fail as on a full disk, not end the program without a word.
TEST_F(LantrovexCopyDbTest, UnderAFileSizeLimitTheRejectedRowFileEndsWithAWholeRowAndTheRunSaysWhy)
{
    // Every third row refused, some 160 bytes each in the file: 64 KB take
    // some 400, the first thousand rows are committed before the file is full.
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER CHECK (\"ID\" % 3 <> 0), \"NAME\" VARCHAR(200))")
                  .arg(destination));
    ExecSql(QStringLiteral("ALTER TABLE \"%1\" ALTER COLUMN \"NAME\" TYPE VARCHAR(200)").arg(source));
    ExecSql(QStringLiteral("DELETE FROM \"%1\"").arg(source));
    ExecSql(
        QStringLiteral("INSERT INTO \"%1\" SELECT g, repeat('x', 150) FROM generate_series(1, 3000) g").arg(source));
    const QString session = TableSession();
    WriteBytes(session, ReadFileBytes(session).replace("[Load]\r\n", "[Load]\r\nErrorsToAllow=0\r\n"));
    const TRun ran = StartUnderFileSizeLimit(QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session},
                                             dir.Path(), 64 * 1024);

    EXPECT_EQ(ran.ExitCode, ExitFailure) << ran.Errors.toStdString();
    ASSERT_EQ(KeptBadFiles(GetTableBadFileName(source)).size(), 1);
    const QString badFile = KeptBadFiles(GetTableBadFileName(source))[0];
    const auto removeFile = qScopeGuard([&] { QFile::remove(badFile); });
    const QStringList errors = ErrorLines(ran);
    EXPECT_TRUE(errors.contains(QStringLiteral("Cannot write the bad file: Cannot write file \"%1\". %2")
                                    .arg(badFile, QString::fromLocal8Bit(strerror(EFBIG)))))
        << ran.Errors.toStdString();
    const QString committed =
        QString::number(TargetRows().size()) + QStringLiteral(" records committed before the failure.");
    EXPECT_TRUE(errors.contains(committed)) << committed.toStdString() << "\n" << ran.Errors.toStdString();
    EXPECT_FALSE(TargetRows().isEmpty());
    // Whole rows only.
    const QByteArray bytes = ReadFileBytes(badFile);
    ASSERT_TRUE(bytes.endsWith("\r\n")) << bytes.right(200).toStdString();
    const QRegularExpression record(QStringLiteral("^\"[0-9]+\",\"x{150}\"$"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3).chopped(2)).split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 300);
    for (const QString& line : lines)
        ASSERT_TRUE(record.match(line).hasMatch()) << line.toStdString();
}

TEST_F(LantrovexCopyDbTest, UnderAFileSizeLimitTheRunLogEndsWithAWholeLineAndTheRunSaysWhyOnStandardError)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString session = TableSession();
    // Room for the session's line and part of the next.
    const TRun ran =
        StartUnderFileSizeLimit(QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session, LogArgument()},
                                dir.Path(), session.toUtf8().size() + 60);

    EXPECT_EQ(ran.ExitCode, ExitFailure) << ran.Errors.toStdString();
    EXPECT_TRUE(ran.Errors.startsWith("Cannot write file \"" + RunLog().toUtf8() + "\". " + strerror(EFBIG)))
        << ran.Errors.toStdString();
    const QByteArray log = ReadFileBytes(RunLog());
    EXPECT_TRUE(log.endsWith("\r\n")) << log.toStdString();
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("[info]\t") + session});
}

// Wherever the run log fills, what the run still has to say goes to
// standard error: why the log ended, how the item ended, how many rows are
// in the target, and each rejected row's entry that the log did not take.
TEST_F(LantrovexCopyDbTest, WhereverTheRunLogFillsTheReasonTheItemsEndAndTheCommittedRowsGoToStandardError)
{
    // 3000 rows, every 20th refused: 150 rejected rows' entries, some
    // 60 KB, well over the largest limit, spread over three commits.
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER CHECK (\"ID\" % 20 <> 0), \"NAME\" VARCHAR(20))")
                  .arg(destination));
    ExecSql(QStringLiteral("DELETE FROM \"%1\"").arg(source));
    ExecSql(QStringLiteral("INSERT INTO \"%1\" SELECT g, 'row' FROM generate_series(1, 3000) g").arg(source));
    const QString session = TableSession();
    WriteBytes(session, ReadFileBytes(session).replace("[Load]\r\n", "[Load]\r\nErrorsToAllow=0\r\n"));
    const QString badFile = GetTableBadFileName(source);
    const QByteArray reason = "Cannot write file \"" + RunLog().toUtf8() + "\". " + strerror(EFBIG);

    for (const rlim_t limit : {300, 5000, 10000, 12000, 20000, 25000}) {
        SCOPED_TRACE(limit);
        TargetSql(QStringLiteral("TRUNCATE \"%1\"").arg(destination));
        QFile::remove(RunLog());
        const TRun ran = StartUnderFileSizeLimit(
            QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session, LogArgument()}, dir.Path(), limit);
        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList errors = ErrorLines(ran);
        const std::string shown = ran.Errors.toStdString();
        // Said once, first.
        EXPECT_EQ(errors.value(0).toUtf8(), reason) << shown;
        EXPECT_EQ(errors.filter(QString::fromUtf8(reason)).size(), 1) << shown;
        EXPECT_TRUE(errors.contains(QStringLiteral("Convert Failed"))) << shown;
        const QString committed =
            QString::number(CommittedRows(destination)) + QStringLiteral(" records committed before the failure.");
        EXPECT_TRUE(errors.contains(committed)) << committed.toStdString() << "\n" << shown;
        EXPECT_EQ(errors.mid(errors.size() - 1), QStringList{"End Convert"}) << shown;
        // The log ends with a whole line; no line is both there and on standard error.
        const QByteArray log = ReadFileBytes(RunLog());
        EXPECT_TRUE(log.isEmpty() || log.endsWith("\r\n"));
        EXPECT_LE(log.size(), qsizetype(limit));
        // Each rejected row's entry is in the one or the other.
        const qsizetype rejected = TakeKeptBadFile(badFile).count("\r\n");
        EXPECT_EQ(log.count("Write Data Error, at:") + ran.Errors.count("Write Data Error, at:"), rejected) << shown;
    }

    // A workspace runs no session after the one whose log filled, and says so there.
    const QString workspace = WriteFile(QStringLiteral("nightly.txt"), (session + "\n" + session + "\n").toUtf8());
    QFile::remove(RunLog());
    const TRun ran = StartUnderFileSizeLimit(
        QStringLiteral(LVX_PROGRAM),
        {QStringLiteral("session=") + session, QStringLiteral("workspace=") + workspace, LogArgument()}, dir.Path(),
        5000);
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    const QStringList errors = ErrorLines(ran);
    EXPECT_EQ(errors.value(0).toUtf8(), reason) << ran.Errors.toStdString();
    EXPECT_EQ(errors.mid(errors.size() - 2), (QStringList{"End Convert", "session file: " + session + " not run."}))
        << ran.Errors.toStdString();
}

// Refused rows go to the product's folder in the documents folder. Under
// a home where it cannot be made (a plain file where Documents should be;
// a home that does not exist and cannot be made, as a service user's) each
// item fails as it starts, saying why, before it writes or deletes a row:
// a Replace keeps the target's rows, and a copy that would refuse no row
// fails too rather than run with nowhere to put one.
TEST_F(LantrovexCopyDbTest, WhereRefusedRowsHaveNowhereToGoTheItemFailsSayingWhyBeforeItDeletesOrWritesARow)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    const QString replace = TableSession();
    WriteBytes(replace, ReadFileBytes(replace).replace("LoadType=0", "LoadType=1"));
    const QString append =
        WriteFile(QStringLiteral("append.uld"), ReadFileBytes(replace).replace("LoadType=1", "LoadType=0"));
    // A home with a plain file for its Documents, and one below a plain file.
    const QString home = dir.File(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    WriteFile(QStringLiteral("home/Documents"), "not a folder");
    WriteFile(QStringLiteral("no home"), "not a folder");
    const struct {
        const char* name;
        QString home;
    } homes[] = {{"Documents a file", home}, {"a home that cannot be made", dir.File(QStringLiteral("no home/user"))}};
    for (const auto& h : homes) {
        SCOPED_TRACE(h.name);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), h.home);
        const QString reason = QStringLiteral("[error]\tCannot write the bad file: Cannot create folder \"%1/Documents/"
                                              "Lantrovex\". Not a directory")
                                   .arg(h.home);
        // The Replace would refuse row 2 (a NULL NAME), the Append of the
        // same table with a NAME nullable none.
        for (const bool replacing : {true, false}) {
            SCOPED_TRACE(replacing ? "Replace" : "Append, nothing refused");
            TargetSql(QStringLiteral("DROP TABLE \"%1\"").arg(destination));
            TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20)%2)")
                          .arg(destination, replacing ? QStringLiteral(" NOT NULL") : QString()));
            TargetSql(QStringLiteral("INSERT INTO \"%1\" VALUES (7, 'kept')").arg(destination));
            QFile::remove(RunLog());
            const TRun ran = Start(QStringLiteral(LVX_PROGRAM),
                                   {QStringLiteral("session=") + (replacing ? replace : append), LogArgument()},
                                   dir.Path(), environment);
            const QStringList lines = LogLines();
            EXPECT_EQ(ran.ExitCode, ExitFailure) << ran.Errors.toStdString();
            EXPECT_EQ(TargetRows(), QStringList{"7:kept"});
            EXPECT_TRUE(lines.contains(QStringLiteral("[error]\tConvert Failed"))) << lines.join(u'\n').toStdString();
            EXPECT_EQ(lines.filter(QStringLiteral("Cannot write the bad file")), QStringList{reason})
                << lines.join(u'\n').toStdString();
            EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 0", "End Convert"}));
        }
    }
}

// The program's own folders and files in a home (settings, data, rejected
// rows) as they were before the scope, whatever runs in it added or changed:
// new files and folders removed, changed files written back.
class ProgramFoldersRestored {
public:
    explicit ProgramFoldersRestored(const QString& home) : m_home(home)
    {
        for (const QString& folder : Folders())
            m_existed[folder] = QFileInfo::exists(Path(folder));
        for (const QString& folder : FilesFolders())
            for (const QString& file : QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden))
                m_files[Path(folder) + u'/' + file] = ReadFileBytes(Path(folder) + u'/' + file);
    }
    ~ProgramFoldersRestored()
    {
        for (const QString& folder : FilesFolders()) {
            for (const QString& name : QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden)) {
                const QString file = Path(folder) + u'/' + name;
                if (!m_files.contains(file))
                    QFile::remove(file);
                else if (ReadFileBytes(file) != m_files[file])
                    WriteBytes(file, m_files[file]);
            }
        }
        // The deepest first: a folder goes only when it is new and empty.
        for (const QString& folder : Folders())
            if (!m_existed[folder])
                QDir().rmdir(Path(folder));
    }
    ProgramFoldersRestored(const ProgramFoldersRestored&) = delete;
    ProgramFoldersRestored& operator=(const ProgramFoldersRestored&) = delete;

private:
    static QStringList FilesFolders() { return {".config/Quillmar", ".local/share/Lantrovex", "Documents/Lantrovex"}; }
    static QStringList Folders()
    {
        return FilesFolders() + QStringList{".config", ".local/share", ".local", "Documents"};
    }
    QString Path(const QString& folder) const { return m_home + u'/' + folder; }

    QString m_home;
    QHash<QString, bool> m_existed;
    QHash<QString, QByteArray> m_files;
};

// A script run with `env -i`, or a service that sets no HOME: the files go
// under the user's home of the password database, never at the root.
TEST_F(LantrovexCopyDbTest, WithoutAHomeTheFilesGoUnderTheUsersHomeOfThePasswordDatabase)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20) NOT NULL)").arg(destination));
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const QString home = QString::fromLocal8Bit(user->pw_dir);
    ASSERT_NE(QDir::cleanPath(home), QStringLiteral("/"));
    const ProgramFoldersRestored restored(home);
    const QString session = TableSession();
    for (const char* value : {static_cast<const char*>(nullptr), "", "/"}) {
        SCOPED_TRACE(value ? value : "(no HOME)");
        QProcessEnvironment environment = BareEnvironment();
        if (value)
            environment.insert(QStringLiteral("HOME"), QString::fromLatin1(value));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.Path());
        program.start(QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session, LogArgument()});
        const TRun ran = WaitFor(program);
        EXPECT_EQ(ran.ExitCode, ExitFailure) << ran.Errors.toStdString();
        const QStringList notices = LogLines().filter(QStringLiteral("Please see the Bad File: "));
        QFile::remove(RunLog());
        ASSERT_EQ(notices.size(), 1) << ran.Errors.toStdString();
        const QString badFile = notices[0].section(QStringLiteral("Please see the Bad File: "), 1).chopped(1);
        const auto removeFile = qScopeGuard([&] { QFile::remove(badFile); });
        EXPECT_TRUE(badFile.startsWith(home + u'/')) << badFile.toStdString();
        EXPECT_EQ(ReadFileBytes(badFile), QByteArray("\xEF\xBB\xBF\"2\",\r\n"));
    }
}

// A user the password database does not know, without HOME: nothing runs,
// and it says why.
TEST_F(LantrovexCopyDbTest, WithoutAHomeAnywhereNothingRunsAndTheProgramSaysWhy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can start the program as a user without an entry";
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString session = TableSession();
    constexpr uid_t Unknown = 64999;
    ASSERT_EQ(getpwuid(Unknown), nullptr);
    // That user may not enter the checkout's folder (/root, a mktemp -d
    // folder): it runs a copy of the program it can reach.
    const CopyForEveryUser reachable(QStringLiteral(LVX_PROGRAM));
    if (reachable.Path().isEmpty())
        GTEST_SKIP() << "user 64999 cannot reach a copy of the program: " << reachable.Why().toStdString();
    QProcess program;
    program.setChildProcessModifier([] {
        if (setgroups(0, nullptr) != 0 || setgid(Unknown) != 0 || setuid(Unknown) != 0)
            _exit(99);
    });
    program.setProcessEnvironment(BareEnvironment());
    program.setWorkingDirectory(QStringLiteral("/"));
    program.start(reachable.Path(), {QStringLiteral("session=") + session});
    const TRun ran = WaitFor(program);
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(ErrorLines(ran), QStringList{QStringLiteral(
                                   "Lantrovex has no home folder for its settings and files: HOME is not set and the "
                                   "password database names none for user 64999. Set HOME to the user's folder.")});
    EXPECT_EQ(TargetRows(), QStringList());
}

TEST_F(LantrovexCopyDbTest, ASessionWithoutItsSourceOrTargetTableFailsNamingTheEmptyKey)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString noSource = WriteSession(QStringLiteral("nosource.uld"),
                                          "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n");
    const TRun source = Run({QStringLiteral("session=") + noSource});
    EXPECT_EQ(source.ExitCode, ExitFailure);
    EXPECT_EQ(ErrorLines(source), QStringList{"No source table: the session key SourceTable is empty."});

    const QString noTarget = TableSession();
    WriteBytes(noTarget, ReadFileBytes(noTarget).replace("DestTable=" + destination.toUtf8(), "DestTable="));
    const TRun target = Run({QStringLiteral("session=") + noTarget});
    EXPECT_EQ(target.ExitCode, ExitFailure);
    EXPECT_TRUE(ErrorLines(target).contains(QStringLiteral("No target table: the session key DestTable is empty.")))
        << target.Errors.toStdString();
    EXPECT_EQ(TargetRows(), QStringList());
}

TEST_F(LantrovexCopyDbTest, AWorkspaceThatStopsNamesEachSessionItDidNotRun)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    const QString table = TableSession();
    // Its load raises: the workspace stops there.
    const QString broken = WriteSession(QStringLiteral("broken.uld"),
                                        "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n");
    const QString missing = dir.File(QStringLiteral("gone.uld"));
    const QString workspace = WriteFile(QStringLiteral("nightly.txt"),
                                        (table + "\n" + broken + "\n" + table + "\n" + missing + "\n").toUtf8());
    const TRun ran = Run({QStringLiteral("session=") + table, QStringLiteral("workspace=") + workspace, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(TargetRows(), (QStringList{"1:Zoë", "2:-", "3:東京"}));
    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"[info]\t" + broken, "[error]\tNo source table: the session key SourceTable is empty.",
                           "[error]\tsession file: " + table + " not run.",
                           "[error]\tsession file: " + missing + " not run."}))
        << lines.join(u'\n').toStdString();
}

TEST_F(LantrovexCopyDbTest, SigtermMidCopyStopsTheRunWithItsTransactionRolledBackTheCountsLoggedAndExitOne)
{
    // A target that takes a row a millisecond: the copy of 20000 rows is
    // still going when the signal comes after its first commit.
    MakeSlowCopy();

    QProcess program;
    StartIn(program, QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + TableSession(), LogArgument()},
            dir.Path());
    ASSERT_TRUE(program.waitForStarted(10000));
    auto committed = [&] { return CommittedRows(destination); };
    for (int i = 0; i < 600 && committed() == 0 && program.state() == QProcess::Running; ++i)
        program.waitForFinished(100);
    ASSERT_EQ(program.state(), QProcess::Running) << LogLines().join(u'\n').toStdString();
    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(60000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), ExitFailure);
    const int rows = committed();
    EXPECT_GE(rows, 1000);
    ExpectStoppedAfterWholeBlocks(rows);
}

// A termination signal that comes while an item still opens its source
// (here its read waits for another session's lock on the source table) is
// heard before the item writes: a Replace deletes none of the target's
// rows, and the run ends "Stopped".
TEST_F(LantrovexCopyDbTest, SigtermWhileAReplaceStillOpensItsSourceStopsItBeforeItDeletesTheTargetsRows)
{
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(destination));
    TargetSql(QStringLiteral("INSERT INTO \"%1\" VALUES (7, 'kept')").arg(destination));
    const QString session = TableSession();
    WriteBytes(session, ReadFileBytes(session).replace("LoadType=0", "LoadType=1"));
    const auto locker = ConnectTestDatabase(TestSide::Source);
    locker->StartTransaction();
    ExecOn(*locker, QStringLiteral("LOCK TABLE \"%1\" IN ACCESS EXCLUSIVE MODE").arg(source));
    const auto waitsForTheLock = [&] {
        return SomeSessionWaitsToLock(*locker, TestDatabaseConfig::Get().User, source);
    };

    QProcess program;
    StartIn(program, QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session, LogArgument()}, dir.Path());
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 600 && !waitsForTheLock() && program.state() == QProcess::Running; ++i)
        program.waitForFinished(100);
    ASSERT_EQ(program.state(), QProcess::Running) << LogLines().join(u'\n').toStdString();
    program.terminate(); // SIGTERM, while the program waits for the lock
    locker->Rollback();
    ASSERT_TRUE(program.waitForFinished(60000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), ExitFailure);
    EXPECT_EQ(TargetRows(), QStringList{"7:kept"});
    const QStringList lines = LogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Stopped"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("Total Convert Records: 0"), QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
}

// A termination signal that comes while a row waits for another session's
// lock is heard when the wait ends. When it ends in the server's lock
// time-out, the stop asked meanwhile decides how the item ends, not the
// time-out that the wait for it met: "Stopped", the rows committed before
// in the log and in the target, no row rejected.
TEST_F(LantrovexCopyDbTest, SigtermWhileARowWaitsForALockThatThenTimesOutStopsTheRunRatherThanFailingIt)
{
    TargetSql(
        QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER PRIMARY KEY, \"NAME\" VARCHAR(20))").arg(destination));
    ExecSql(QStringLiteral("DELETE FROM \"%1\"").arg(source));
    ExecSql(QStringLiteral("INSERT INTO \"%1\" SELECT g, 'row' FROM generate_series(1, 3000) g").arg(source));
    // Each wait of the copy's rows for row 2500 ends after a second; the
    // search for the failing row of its block waits about ten times.
    const QProcessEnvironment limited = LimitedTargetConnections(QStringLiteral("lock_timeout"), 1000);
    auto holder = ConnectTestDatabase(TestSide::Target);
    holder->StartTransaction();
    ExecOn(*holder, QStringLiteral("INSERT INTO \"%1\" VALUES (2500, 'held')").arg(destination));
    // Someone waits for the holder's transaction: the program, for row 2500.
    const auto waitsForTheLock = [&] {
        return FirstColumnOf(*holder,
                             QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND locktype = "
                                            "'transactionid' AND transactionid = xid(pg_current_xact_id())")) !=
               QStringList{"0"};
    };

    QProcess program;
    StartIn(program, QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + TableSession(), LogArgument()},
            dir.Path(), limited);
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 600 && !waitsForTheLock() && program.state() == QProcess::Running; ++i)
        program.waitForFinished(100);
    ASSERT_EQ(program.state(), QProcess::Running) << LogLines().join(u'\n').toStdString();
    program.terminate(); // SIGTERM, while the program waits for the lock
    // The row stays held until the program ended: every wait times out.
    const bool ended = program.waitForFinished(120000);
    holder->Rollback();
    ASSERT_TRUE(ended);

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), ExitFailure);
    const QStringList lines = LogLines();
    const QString log = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Stopped"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Convert Failed"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Write Data Error"))) << log.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("2000 records    Elapsed: ")).size(), 1) << log.toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Total Convert Records: 2000", "End Convert"}))
        << log.toStdString();
    EXPECT_EQ(CommittedRows(destination), 2000);
    EXPECT_EQ(KeptBadFiles(GetTableBadFileName(source)), QStringList());
}

// Run Now's Stop of a script as the batch dialog writes it: the script
// execs the program, so the program is what Run Now started and signals,
// it stops as on SIGTERM, and the run's end is the program's, with its
// exit code.
TEST_F(LantrovexCopyDbTest, RunNowsStopOfTheBatchDialogsScriptStopsTheProgramWhichEndsTheRunWithItsOwnExitCode)
{
    MakeSlowCopy();

    TBatchOptions options;
    options.SessionFile = TableSession();
    options.LogFile = RunLog();
    options.BatchFile = dir.File(QStringLiteral("table.sh"));
    options.SaveBatchFile();
    // The dialog names the program that runs it; here that is the test.
    WriteBytes(options.BatchFile, ReadFileBytes(options.BatchFile)
                                      .replace(ShellScript::Quote(TBatchOptions::GetExeName()).toUtf8(),
                                               ShellScript::Quote(QStringLiteral(LVX_PROGRAM)).toUtf8()));

    TaskRun run;
    QSignalSpy finished(&run, &TaskRun::Finished);
    run.Start(CronTask{QStringLiteral("table"), QStringLiteral("@daily"), options.BatchFile});
    for (int i = 0; i < 600 && CommittedRows(destination) == 0 && finished.isEmpty(); ++i)
        finished.wait(100);
    ASSERT_TRUE(finished.isEmpty()) << LogLines().join(u'\n').toStdString();
    run.Stop();
    EXPECT_TRUE(run.IsStopping());
    ASSERT_TRUE(finished.wait(120000));

    EXPECT_EQ(finished.at(0).at(0).toInt(), ExitFailure);
    EXPECT_FALSE(run.IsRunning());
    const int rows = CommittedRows(destination);
    ExpectStoppedAfterWholeBlocks(rows);
}

// The target's server ends the program's session in the middle of the
// first of two sessions of a workspace. The second opens the target again
// when the server takes connections; when it does not, the second fails
// with the reason and is named as not run.
TEST_F(LantrovexCopyDbTest, AWorkspaceOpensATargetWhoseConnectionWasLostAgainBeforeItsNextSession)
{
    // A target that takes a row a millisecond: the first session is still
    // copying when its connection is ended.
    MakeSlowCopy();
    const QString second = destination + QStringLiteral("_2");
    TargetSql(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER, \"NAME\" VARCHAR(20))").arg(second));
    const auto dropSecond = qScopeGuard([&] { TargetSql(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(second)); });

    const QString first = TableSession();
    const QString next = WriteSession(
        QStringLiteral("next.ulq"), QStringLiteral("ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                                                   "Sql=SELECT \"ID\", \"NAME\" FROM \"%1\" WHERE \"ID\" <= 3\r\n")
                                        .arg(source)
                                        .toUtf8());
    WriteBytes(next, ReadFileBytes(next).replace("DestTable=" + destination.toUtf8(), "DestTable=" + second.toUtf8()));
    const QString workspace = WriteFile(QStringLiteral("nightly.txt"), (first + "\n" + next + "\n").toUtf8());
    // The program's target session: the one running the slow insert.
    auto endProgramsTargetSession = [&] {
        auto other = ConnectTestDatabase(TestSide::Target);
        TUniQuery query(other.get());
        query.SetSQL(QStringLiteral("WITH p AS MATERIALIZED (SELECT pid FROM pg_stat_activity WHERE pid <> "
                                    "pg_backend_pid() AND state = 'active' AND query LIKE 'insert into %%1%') "
                                    "SELECT COUNT(*) FROM p WHERE pg_terminate_backend(p.pid)")
                         .arg(destination));
        query.Open();
        return query.Fields(0).AsInteger() > 0;
    };

    for (bool serverBack : {true, false}) {
        SCOPED_TRACE(serverBack ? "the server takes connections" : "the server takes no connection");
        TargetSql(QStringLiteral("TRUNCATE TABLE \"%1\", \"%2\"").arg(destination, second));
        QFile::remove(RunLog());
        // The program reaches the target through a proxy, which can stop
        // taking connections.
        auto proxy = std::make_unique<CommitCutProxy>(TestDatabaseConfig::Get().Port, 0);
        auto logon = Logon(TestDatabaseConfig::Get().TargetDsn);
        // TCPIP: a Standard logon to a data source takes its catalogued
        // address, not the proxy's.
        logon->Protocol = QStringLiteral("TCPIP");
        logon->Hostname = QStringLiteral("127.0.0.1");
        logon->Port = QString::number(proxy->Port());
        logon->SaveToIni(first, QStringLiteral("TargetDB"));

        QProcess program;
        StartIn(program, QStringLiteral(LVX_PROGRAM),
                {QStringLiteral("session=") + first, QStringLiteral("workspace=") + workspace, LogArgument()},
                dir.Path());
        ASSERT_TRUE(program.waitForStarted(10000));
        for (int i = 0; i < 600 && CommittedRows(destination) == 0 && program.state() == QProcess::Running; ++i)
            program.waitForFinished(100);
        ASSERT_EQ(program.state(), QProcess::Running) << LogLines().join(u'\n').toStdString();
        if (!serverBack)
            proxy.reset();
        bool ended = !serverBack;
        for (int i = 0; i < 100 && !ended; ++i)
            ended = endProgramsTargetSession();
        EXPECT_TRUE(ended);
        const TRun ran = WaitFor(program);

        EXPECT_EQ(ran.ExitCode, ExitFailure);
        const QStringList lines = LogLines();
        const QString log = lines.join(u'\n');
        const qsizetype at = lines.indexOf(QStringLiteral("[info]\t") + next);
        ASSERT_GE(at, 0) << log.toStdString();
        const QStringList nextLines = lines.mid(at + 1);
        if (serverBack) {
            EXPECT_EQ(CommittedRows(second), 3) << log.toStdString();
            EXPECT_TRUE(nextLines.contains(QStringLiteral("Total Convert Records: 3"))) << log.toStdString();
            EXPECT_FALSE(nextLines.join(u'\n').contains(QStringLiteral("[error]"))) << log.toStdString();
        } else {
            EXPECT_EQ(CommittedRows(second), 0);
            ASSERT_EQ(nextLines.size(), 3) << log.toStdString();
            EXPECT_TRUE(nextLines[0].startsWith(QStringLiteral("[error]\t"))) << log.toStdString();
            EXPECT_EQ(nextLines.mid(1),
                      (QStringList{QStringLiteral("[error]\tCan not logon Target DB again after its connection was "
                                                  "lost."),
                                   QStringLiteral("[error]\tsession file: ") + next + QStringLiteral(" not run.")}))
                << log.toStdString();
        }
    }
}

// Many tables of the source schema into the target schema (".ula") and
// similar tables into one (".uls"), run by the program.
class LantrovexTableSetDbTest : public LantrovexDbTest {
protected:
    void SetUp() override
    {
        LantrovexDbTest::SetUp();
        target = ConnectTestDatabase(TestSide::Target);
        keyed = CreateTable(QStringLiteral("SET_KEYED"),
                            QStringLiteral("\"ID\" integer primary key, \"CODE\" varchar(9), \"NAME\" varchar(20)"));
        ExecSql(QStringLiteral("create unique index \"%1\" on \"%2\" (\"CODE\")")
                    .arg(UniqueName(QStringLiteral("CODE_UX")), keyed));
        slash = CreateTable(QStringLiteral("SET/SLASH"), QStringLiteral("\"ID\" integer, \"NOTE\" varchar(20)"));
        partial = CreateTable(QStringLiteral("SET_PART"),
                              QStringLiteral("\"ID\" integer, \"SKIP\" varchar(9), \"NAME\" varchar(20)"));
        ExecSql(
            QStringLiteral("insert into \"%1\" values (1, 'a', 'Zoë'), (2, 'b', NULL), (3, 'c', '東京')").arg(keyed));
        ExecSql(QStringLiteral("insert into \"%1\" values (1, 'x/y'), (2, NULL)").arg(slash));
        ExecSql(QStringLiteral("insert into \"%1\" values (1, 's', 'one'), (2, 't', 'two')").arg(partial));
        slashTarget = QString(slash).replace(u'/', u'_');
        TargetSql(QStringLiteral("create table \"%1\" (\"NAME\" varchar(20), \"ID\" integer)").arg(partial));
    }
    void TearDown() override
    {
        for (const QString& name : {keyed, slashTarget, partial, blocker})
            TargetSql(QStringLiteral("drop table if exists \"%1\"").arg(name));
        LantrovexDbTest::TearDown();
    }
    void TargetSql(const QString& sql) { ExecOn(*target, sql); }
    QStringList TargetFirstColumn(const QString& sql) { return FirstColumnOf(*target, sql); }
    // The rows as one text each, in order, on either side.
    static QString RowsSql(const QString& table, const QString& columns)
    {
        return QStringLiteral("select concat_ws(':', %1) from \"%2\" order by 1").arg(columns, table);
    }
    QStringList Indexes(const QString& table)
    {
        return TargetFirstColumn(
            QStringLiteral("select indexname from pg_indexes where tablename = '%1' order by 1").arg(table));
    }
    QString WriteTableSetSession()
    {
        const QString schema = TestDatabaseConfig::Get().User;
        TStringList items({keyed, slash, partial});
        TStringList fieldsMaps({partial + QStringLiteral("=-1;ID;ID;;0|0;SKIP;;;0|-1;NAME;NAME;;0")});
        const QString body =
            QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType="
                           "TableSet\r\nSourceSchema=%1\r\n"
                           "SelectedItems=%2\r\nTableMaps=-1;%3;To Be Created|-1;%4;To Be "
                           "Created|-1;%5;%5\r\nFieldsMaps=%6\r\nDestSchema=%1\r\nLoadType=Replace\r\n")
                .arg(schema, items.CommaText(), keyed, slash, partial, fieldsMaps.CommaText());
        const QString file = WriteFile(QStringLiteral("tables.ula"), body.toUtf8());
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        Logon(config.SourceDsn)->SaveToIni(file, QStringLiteral("SourceDB"));
        Logon(config.TargetDsn)->SaveToIni(file, QStringLiteral("TargetDB"));
        return file;
    }
    // Every copied column equals the source's.
    void ExpectCopied(const QString& log)
    {
        EXPECT_EQ(TargetFirstColumn(RowsSql(keyed, QStringLiteral("\"ID\", \"CODE\", \"NAME\""))),
                  FirstColumn(RowsSql(keyed, QStringLiteral("\"ID\", \"CODE\", \"NAME\""))))
            << log.toStdString();
        EXPECT_EQ(TargetFirstColumn(RowsSql(slashTarget, QStringLiteral("\"ID\", \"NOTE\""))),
                  FirstColumn(RowsSql(slash, QStringLiteral("\"ID\", \"NOTE\""))));
        EXPECT_EQ(TargetFirstColumn(RowsSql(partial, QStringLiteral("\"ID\", \"NAME\""))),
                  FirstColumn(RowsSql(partial, QStringLiteral("\"ID\", \"NAME\""))));
    }

    std::unique_ptr<TUniConnection> target;
    QString keyed;
    QString slash;
    QString slashTarget;
    QString partial;
    QString blocker = UniqueName(QStringLiteral("SET_BLOCKER"));
};

TEST_F(LantrovexTableSetDbTest, TablesToBeCreatedGetTheirKeysAndIndexesOnceAndAStoredMapLeavesItsColumnOut)
{
    const QString session = WriteTableSetSession();
    for (int run = 1; run <= 2; ++run) {
        QFile::remove(RunLog());
        const TRun ran = Run({QStringLiteral("session=") + session, LogArgument()});
        const QString log = LogLines().join(u'\n');
        EXPECT_EQ(ran.ExitCode, ExitSuccess) << "run " << run << "\n" << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Succeeded 3 tables"))) << log.toStdString();
        ExpectCopied(log);
        const QStringList indexes = Indexes(keyed);
        ASSERT_EQ(indexes.size(), 2) << indexes.join(u',').toStdString();
        EXPECT_EQ(Indexes(slashTarget), QStringList());
        EXPECT_EQ(TargetFirstColumn(QStringLiteral("select count(*) from pg_tables where tablename like '%1'")
                                        .arg(UniqueName(QStringLiteral("SET%")))),
                  QStringList{"3"});
    }

    // The unique index's name taken by another table of the schema.
    const QString unique = Indexes(keyed).filter(QStringLiteral("CODE_UX")).value(0);
    ASSERT_FALSE(unique.isEmpty());
    TargetSql(QStringLiteral("drop table \"%1\"").arg(keyed));
    TargetSql(QStringLiteral("create table \"%1\" (\"X\" integer)").arg(blocker));
    TargetSql(QStringLiteral("create index \"%1\" on \"%2\" (\"X\")").arg(unique, blocker));
    QFile::remove(RunLog());
    const TRun ran = Run({QStringLiteral("session=") + session, LogArgument()});
    const QString log = LogLines().join(u'\n');
    EXPECT_EQ(ran.ExitCode, ExitFailure) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("already exists"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Succeeded 2 tables"))) << log.toStdString();
    ExpectCopied(log);
}

// Under a home where refused rows have nowhere to go, no item of a
// many-tables Replace starts: no table is made, none emptied, and each
// item fails saying why.
TEST_F(LantrovexTableSetDbTest, WhereRefusedRowsHaveNowhereToGoNoTableIsMadeOrEmptied)
{
    TargetSql(QStringLiteral("insert into \"%1\" values ('kept', 9)").arg(partial));
    const QString session = WriteTableSetSession();
    const QString home = dir.File(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    WriteFile(QStringLiteral("home/Documents"), "not a folder");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home);
    const TRun ran = Start(QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=") + session, LogArgument()},
                           dir.Path(), environment);
    const QStringList lines = LogLines();
    EXPECT_EQ(ran.ExitCode, ExitFailure) << ran.Errors.toStdString();
    EXPECT_EQ(lines
                  .filter(QStringLiteral("Cannot write the bad file: Cannot create folder \"") + home +
                          QStringLiteral("/Documents/Lantrovex\". Not a directory"))
                  .size(),
              3)
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Failed (partly) 3 tables"))) << lines.join(u'\n').toStdString();
    // Each failed item is named by its own table, though none was selected.
    const qsizetype failedList = lines.indexOf(QStringLiteral("Failed (partly) tables:"));
    ASSERT_GE(failedList, 0) << lines.join(u'\n').toStdString();
    QStringList named = lines.mid(failedList + 1, 3);
    for (QString& line : named)
        line = line.section(QStringLiteral("Table: "), 1);
    const QString schema = TestDatabaseConfig::Get().User + u'.';
    EXPECT_EQ(named, (QStringList{schema + keyed, schema + slash, schema + partial}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(TargetFirstColumn(QStringLiteral("select tablename from pg_tables where tablename like '%1'")
                                    .arg(UniqueName(QStringLiteral("SET%")))),
              QStringList{partial});
    EXPECT_EQ(TargetFirstColumn(RowsSql(partial, QStringLiteral("\"NAME\", \"ID\""))), QStringList{"kept:9"});
}

TEST_F(LantrovexTableSetDbTest, TheTablesOfASchemaOtherThanTheLogonsOwnAreCopied)
{
    const QString schema = UniqueName(QStringLiteral("Other Sch€ma"));
    const QString name = UniqueName(QStringLiteral("SET_OTHER"));
    ExecSql(QStringLiteral("create schema \"%1\"").arg(schema));
    const auto drop = qScopeGuard([&] {
        ExecSql(QStringLiteral("drop schema \"%1\" cascade").arg(schema));
        TargetSql(QStringLiteral("drop table if exists \"%1\"").arg(name));
    });
    ExecSql(QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NOTE\" varchar(20))").arg(schema, name));
    ExecSql(QStringLiteral("insert into \"%1\".\"%2\" values (1, 'Zoë'), (2, NULL)").arg(schema, name));
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType="
                                        "TableSet\r\nSourceSchema=%1\r\nSelectedItems=%2\r\n"
                                        "TableMaps=-1;%2;To Be Created\r\nDestSchema=%3\r\nLoadType=Append\r\n")
                             .arg(schema, name, TestDatabaseConfig::Get().User);
    WriteFile(QStringLiteral("other schema.ula"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("other schema.ula"));
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(TargetFirstColumn(RowsSql(name, QStringLiteral("\"ID\", \"NOTE\""))), (QStringList{"1:Zoë", "2"}));
}

TEST_F(LantrovexTableSetDbTest, ATableThatCannotBeMadeFailsItsItemSayingWhy)
{
    const QString schema = UniqueName(QStringLiteral("NO_SUCH"));
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType="
                                        "TableSet\r\nSourceSchema=%1\r\nSelectedItems=%2\r\n"
                                        "TableMaps=-1;%2;To Be Created\r\nDestSchema=%3\r\nLoadType=Append\r\n")
                             .arg(TestDatabaseConfig::Get().User, keyed, schema);
    WriteFile(QStringLiteral("no schema.ula"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("no schema.ula"));
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    const QString log = LogLines().join(u'\n');
    EXPECT_EQ(ran.ExitCode, ExitFailure) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Can not create the table %1: ").arg(keyed))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("schema \"%1\" does not exist").arg(schema))) << log.toStdString();
}

TEST_F(LantrovexTableSetDbTest, ATargetTableOfTheNameInAnotherCaseIsWrittenNotMissed)
{
    // The target spells the table (and a column) in capitals, the source not.
    const QString lower = UniqueName(QStringLiteral("SET_CASE")).toLower();
    const QString upper = lower.toUpper();
    ExecSql(QStringLiteral("create table \"%1\" (\"ID\" integer, \"Näme\" varchar(20))").arg(lower));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'Zoë')").arg(lower));
    TargetSql(QStringLiteral("create table \"%1\" (\"NÄME\" varchar(20), \"ID\" integer)").arg(upper));
    const auto drop = qScopeGuard([&] {
        ExecSql(QStringLiteral("drop table \"%1\"").arg(lower));
        TargetSql(QStringLiteral("drop table \"%1\"").arg(upper));
    });
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType="
                                        "TableSet\r\nSourceSchema=%1\r\nSelectedItems=%2\r\n"
                                        "DestSchema=%1\r\nLoadType=Append\r\n")
                             .arg(TestDatabaseConfig::Get().User, lower);
    WriteFile(QStringLiteral("case.ula"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("case.ula"));
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(TargetFirstColumn(RowsSql(upper, QStringLiteral("\"ID\", \"NÄME\""))), QStringList{"1:Zoë"});
}

// "T" and "t" are two source tables: each is read for its own pair and
// with its own stored field map.
TEST_F(LantrovexTableSetDbTest, SourceTablesThatDifferOnlyInCaseAreEachReadWithTheirOwnFieldMap)
{
    const QString upper = UniqueName(QStringLiteral("SET_TWIN"));
    const QString lower = upper.toLower();
    const auto drop = qScopeGuard([&] {
        for (const QString& table : {upper, lower}) {
            ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(table));
            TargetSql(QStringLiteral("drop table if exists \"%1\"").arg(table));
        }
    });
    for (const QString& table : {upper, lower}) {
        ExecSql(QStringLiteral("create table \"%1\" (\"ID\" integer, \"NAME\" varchar(20))").arg(table));
        TargetSql(QStringLiteral("create table \"%1\" (\"ID\" integer, \"NAME\" varchar(20))").arg(table));
    }
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'upper')").arg(upper));
    ExecSql(QStringLiteral("insert into \"%1\" values (2, 'lower')").arg(lower));
    // The lower one's map leaves NAME out.
    const TStringList fieldsMaps(
        {upper + QStringLiteral("=-1;ID;ID;;0|-1;NAME;NAME;;0"), lower + QStringLiteral("=-1;ID;ID;;0|0;NAME;;;0")});
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType="
                                        "TableSet\r\nSourceSchema=%1\r\nSelectedItems=%2,%3\r\n"
                                        "TableMaps=-1;%2;%2|-1;%3;%3\r\nFieldsMaps=%4\r\n"
                                        "DestSchema=%1\r\nLoadType=Replace\r\n")
                             .arg(TestDatabaseConfig::Get().User, upper, lower, fieldsMaps.CommaText());
    WriteFile(QStringLiteral("twins.ula"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("twins.ula"));
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(TargetFirstColumn(RowsSql(upper, QStringLiteral("\"ID\", \"NAME\""))), QStringList{"1:upper"});
    EXPECT_EQ(TargetFirstColumn(RowsSql(lower, QStringLiteral("\"ID\", coalesce(\"NAME\", '-')"))), QStringList{"2:-"});
}

TEST_F(LantrovexTableSetDbTest, SimilarTablesGoIntoOneTable)
{
    const QString schema = TestDatabaseConfig::Get().User;
    TargetSql(QStringLiteral("create table \"%1\" (\"NOTE\" varchar(20), \"ID\" integer)").arg(slashTarget));
    const QString other =
        CreateTable(QStringLiteral("SET_SIMILAR"), QStringLiteral("\"ID\" integer, \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (7, 'seven')").arg(other));
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType="
                                        "Table\r\nSourceSchema=%1\r\nSelectedItems=%2\r\n"
                                        "DestSchema=%1\r\nDestTable=%3\r\nLoadType=1\r\n")
                             .arg(schema, TStringList({slash, other}).CommaText(), slashTarget);
    WriteFile(QStringLiteral("similar.uls"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("similar.uls"));
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(TargetFirstColumn(RowsSql(slashTarget, QStringLiteral("\"ID\", \"NOTE\""))),
              (QStringList{"1:x/y", "2", "7:seven"}));
}

TEST_F(LantrovexTableSetDbTest, SimilarTablesWhoseColumnsStandInAnotherOrderFillTheFieldsOfTheirNames)
{
    const QString schema = TestDatabaseConfig::Get().User;
    const QString first = CreateTable(QStringLiteral("SET_FIRST"),
                                      QStringLiteral("\"ID\" integer, \"CITY\" varchar(20), \"NOTE\" varchar(20)"));
    const QString turned = CreateTable(QStringLiteral("SET_TURNED"),
                                       QStringLiteral("\"note\" varchar(20), \"ID\" integer, \"CITY\" varchar(20)"));
    const QString lacking =
        CreateTable(QStringLiteral("SET_LACKING"), QStringLiteral("\"ID\" integer, \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'Oslo', 'one')").arg(first));
    ExecSql(QStringLiteral("insert into \"%1\" values ('two', 2, 'Łódź')").arg(turned));
    ExecSql(QStringLiteral("insert into \"%1\" values (3, 'three')").arg(lacking));
    TargetSql(
        QStringLiteral("create table \"%1\" (\"NOTE\" varchar(20), \"CITY\" varchar(20), \"ID\" integer)").arg(first));
    const QString body = QStringLiteral("[Load]\r\nConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType="
                                        "Table\r\nSourceSchema=%1\r\nSelectedItems=%2\r\n"
                                        "DestSchema=%1\r\nDestTable=%3\r\nLoadType=1\r\n")
                             .arg(schema, TStringList({first, turned, lacking}).CommaText(), first);
    WriteFile(QStringLiteral("turned.uls"), body.toUtf8());
    const QString file = WriteLogons(QStringLiteral("turned.uls"));
    const auto drop = qScopeGuard([&] { TargetSql(QStringLiteral("drop table if exists \"%1\"").arg(first)); });
    const TRun ran = Run({QStringLiteral("session=") + file, LogArgument()});
    const QString log = LogLines().join(u'\n');
    EXPECT_EQ(ran.ExitCode, ExitFailure) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("No column of %1 for the column(s) CITY of the first table.").arg(lacking)))
        << log.toStdString();
    EXPECT_EQ(TargetFirstColumn(RowsSql(first, QStringLiteral("\"ID\", \"CITY\", \"NOTE\""))),
              (QStringList{"1:Oslo:one", "2:Łódź:two"}));
}

} // namespace
