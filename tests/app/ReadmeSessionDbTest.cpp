// The session file the README shows, run as it stands by the built program
// against the test database whose names it uses, so the README's keys,
// numbers and defaults are the program's.
#include "core/app/UApp.h"

#include "ProgramTestKit.h"
#include "TestDatabase.h"
#include "TestUtil.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace program_test;

// The indented block that follows the README's paragraph on sessions
// written by hand, without its indent.
QString ReadmeSession()
{
    const QStringList lines =
        QString::fromUtf8(ReadFileBytes(QStringLiteral(LVX_SOURCE_DIR "/README.md"))).split(u'\n');
    qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^\\*\\*Sessions written by hand\\.\\*\\*.*")));
    if (at < 0)
        return QString();
    while (at < lines.size() && !lines[at].startsWith(QStringLiteral("    ")))
        ++at;
    QStringList block;
    for (; at < lines.size() && (lines[at].startsWith(QStringLiteral("    ")) || lines[at].isEmpty()); ++at)
        block << lines[at].mid(4);
    return block.join(u'\n');
}

class ReadmeSessionDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        target = ConnectTestDatabase(TestSide::Target);
        DropTables();
        ExecSql(QStringLiteral("CREATE TABLE \"ORDERS\" (\"ID\" INTEGER NOT NULL PRIMARY KEY, \"NAME\" VARCHAR(20))"));
        ExecSql(QStringLiteral("INSERT INTO \"ORDERS\" VALUES (1, 'Zoë'), (2, NULL), (3, '東京')"));
        TargetSql(QStringLiteral("CREATE TABLE \"ORDERS_COPY\" (\"ID\" INTEGER, \"NAME\" VARCHAR(5))"));
    }
    void TearDown() override
    {
        if (target)
            DropTables();
        DbTest::TearDown();
    }
    void DropTables()
    {
        ExecSql(QStringLiteral("DROP TABLE IF EXISTS \"ORDERS\""));
        TargetSql(QStringLiteral("DROP TABLE IF EXISTS \"ORDERS_COPY\""));
    }
    void TargetSql(const QString& sql) { ExecOn(*target, sql); }
    QStringList TargetIds()
    {
        return FirstColumnOf(*target, QStringLiteral("SELECT \"ID\" FROM \"ORDERS_COPY\" ORDER BY \"ID\""));
    }
    // Runs the session text, the test database's password in place of the
    // README's, as cron runs a batch file.
    TRun RunSession(QString session)
    {
        session.replace(QStringLiteral("\nPassword=secret\n"),
                        QStringLiteral("\nPassword=") + TestDatabaseConfig::Get().Password + u'\n');
        WriteBytes(dir.File(QStringLiteral("orders.uld")), session.toUtf8());
        return Start(QStringLiteral(LVX_PROGRAM), {QStringLiteral("session=orders.uld")}, dir.Path());
    }

    TestDir dir;
    std::unique_ptr<TUniConnection> target;
};

TEST_F(ReadmeSessionDbTest, TheReadmesTableCopyRunsAsWrittenReplacesAndAllowsAsManyErrorsAsItSays)
{
    const QString session = ReadmeSession();
    ASSERT_TRUE(session.startsWith(QStringLiteral("[Load]\n"))) << session.toStdString();
    ASSERT_EQ(session.count(QStringLiteral("\nPassword=secret\n")), 2) << session.toStdString();

    TRun ran = RunSession(session);
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << ran.Errors.toStdString();
    EXPECT_EQ(TargetIds(), (QStringList{"1", "2", "3"}));
    // LoadType=1 replaces: a second run leaves the same rows, once.
    ran = RunSession(session);
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << ran.Errors.toStdString();
    EXPECT_EQ(TargetIds(), (QStringList{"1", "2", "3"}));

    // 60 rows the target refuses (names too long), then two it takes.
    ExecSql(QStringLiteral("INSERT INTO \"ORDERS\" SELECT i, 'far too long' FROM generate_series(100, 159) AS i"));
    ExecSql(QStringLiteral("INSERT INTO \"ORDERS\" VALUES (200, 'late'), (201, 'last')"));
    // ErrorsToAllow=0: no limit, every row the target takes is there.
    ran = RunSession(session);
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(TargetIds(), (QStringList{"1", "2", "3", "200", "201"})) << ran.Errors.toStdString();
    // Without the key, 50: the item stops at the 51st rejected row.
    QString withoutLimit = session;
    withoutLimit.remove(QStringLiteral("ErrorsToAllow=0\n"));
    ASSERT_NE(withoutLimit, session);
    ran = RunSession(withoutLimit);
    EXPECT_EQ(ran.ExitCode, ExitFailure);
    EXPECT_EQ(TargetIds(), (QStringList{"1", "2", "3"})) << ran.Errors.toStdString();
}

} // namespace
