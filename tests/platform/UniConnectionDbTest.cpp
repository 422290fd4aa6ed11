// Connections and transactions against the real test database.
#include "CommitCutProxy.h"
#include "TestDatabase.h"
#include "TestUtil.h"

#include "platform/Exception.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/UniProvider.h"
#include "platform/cli/UniQuery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Gives each test a fresh table with an integer primary key, which makes a repeated id the
// simplest way to have one row fail.
class UniConnectionDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before a table is created on a connection that may not exist.
        if (!HasFatalFailure())
            table = CreateTable(QStringLiteral("TRANS"), QStringLiteral("\"ID\" integer not null primary key"));
    }

    // Reads through the connection it is given, so the result shows what that session can see,
    // including its own uncommitted rows.
    QStringList Ids(TUniConnection& connection)
    {
        TUniQuery query(&connection);
        query.SetSQL(QStringLiteral("select \"ID\" from \"%1\" order by \"ID\"").arg(table));
        QStringList ids;
        for (query.Open(); !query.Eof(); query.Next())
            ids.append(query.Fields(0).AsString());
        return ids;
    }

    void Insert(int id)
    {
        // Always writes through the fixture's own connection, within its transaction if one is
        // open and with autocommit otherwise.
        TUniQuery insert(&Db());
        insert.SetSQL(QStringLiteral("insert into \"%1\" values (:id)").arg(table));
        insert.ParamByName("id").SetAsInteger(id);
        insert.Execute();
    }

    // Ends the connection's session on the server from another session, as
    // an administrator, a restarted server or a broken network would.
    void KillOnServer(TUniConnection& connection)
    {
        // The process id has to be asked on the connection itself, because pg_backend_pid names
        // the session that runs it.
        TUniQuery pid(&connection);
        pid.SetSQL(QStringLiteral("select pg_backend_pid()"));
        pid.Open();
        ExecSql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid.Fields(0).AsString()));
    }

    QString table;
};

TEST_F(UniConnectionDbTest, ConnectsThroughTheDataSourceTheDatabaseNames)
{
    EXPECT_TRUE(Db().Connected());
    // The lower-case name is found as well: data source names are compared without regard to case.
    EXPECT_TRUE(TUniConnection::IsDataSourceName(TestDatabaseConfig::Get().SourceDsn.toLower()));
    EXPECT_FALSE(TUniConnection::IsDataSourceName(QStringLiteral("NO_SUCH_DSN")));
    EXPECT_EQ(Db().DBMSName(), "PostgreSQL");
    EXPECT_FALSE(Db().ServerVersion().isEmpty());
    EXPECT_FALSE(Db().IsDB2Server());
    Db().Disconnect();
    EXPECT_FALSE(Db().Connected());
    // The version is not answered from an earlier connection: without a session the call throws.
    EXPECT_THROW(Db().ServerVersion(), Exception);
}

TEST_F(UniConnectionDbTest, AWrongPasswordFailsWithTheDriversMessage)
{
    auto connection = MakeTestConnection();
    connection->SetPassword(QStringLiteral("not the password"));
    try {
        connection->Connect();
        FAIL() << "connected with a wrong password";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("password authentication failed")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(connection->Connected());
}

TEST_F(UniConnectionDbTest, ConnectsWithoutADataSourceThroughTheDriver)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TUniConnection connection;
    // The DB2 provider works here with the test database's own driver, which is named below in
    // place of a data source.
    connection.SetProviderName(QStringLiteral("DB2"));
    connection.SetDatabase(config.SourceDb);
    connection.SetServer(config.Host);
    connection.SetPort(config.Port);
    connection.SetUsername(config.User);
    connection.SetPassword(config.Password);
    connection.SetDriver(config.OdbcDriver);
    connection.Connect();
    // An empty result still proves something: the query would throw if the connection had reached
    // a database without the test's table.
    EXPECT_EQ(Ids(connection), QStringList());
}

// DescribeOutputLevel is IBM's CLI keyword; psqlODBC is not given it.
TEST_F(UniConnectionDbTest, TheTestDatabasesDriverGetsNoKeywordOfIbmsCli)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    auto connection = MakeTestConnection();
    EXPECT_FALSE(connection->Provider().MakeConnectionString(*connection, true).contains(u"DescribeOutputLevel"));
    connection->SetDriver(config.OdbcDriver);
    EXPECT_FALSE(connection->Provider().MakeConnectionString(*connection, false).contains(u"DescribeOutputLevel"));
}

// The tunnel's case: a data source with a host of its own is reached with the
// whole TCP/IP address, and the database is the one the data source names.
TEST_F(UniConnectionDbTest, ADataSourceWithAHostOfItsOwn)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    auto connection = MakeTestConnection();
    connection->SetServer(config.Host);
    connection->SetPort(config.Port);
    EXPECT_TRUE(connection->Provider()
                    .MakeConnectionString(*connection, true)
                    .endsWith(QStringLiteral(";DATABASE=%1;HOSTNAME=%2;PORT=%3;PROTOCOL=TCPIP;")
                                  .arg(config.SourceDb, config.Host)
                                  .arg(config.Port)));
    connection->Connect();
    EXPECT_EQ(Ids(*connection), QStringList());
}

TEST_F(UniConnectionDbTest, AFailingStatementLeavesTheRestOfTheTransaction)
{
    // PostgreSQL itself refuses further statements after an error until a rollback. That row 3
    // goes in and the commit keeps 1 and 3 shows that the connection confines the failure to its
    // own statement.
    Db().StartTransaction();
    EXPECT_TRUE(Db().InTransaction());
    Insert(1);
    EXPECT_THROW(Insert(1), Exception); // duplicate key
    Insert(3);
    Db().Commit();
    EXPECT_FALSE(Db().InTransaction());

    // A new session sees committed rows only, so this check does not depend on the state of the
    // writing connection.
    auto other = ConnectTestDatabase();
    EXPECT_EQ(Ids(*other), (QStringList{"1", "3"}));
}

TEST_F(UniConnectionDbTest, RowsOfATransactionAreSeenByOthersOnlyAfterCommit)
{
    auto other = ConnectTestDatabase();
    Db().StartTransaction();
    Insert(1);
    EXPECT_EQ(Ids(*other), QStringList());
    Db().Rollback();
    EXPECT_EQ(Ids(*other), QStringList());

    Insert(2); // autocommit again
    EXPECT_EQ(Ids(*other), (QStringList{"2"}));
    Db().StartTransaction();
    // Transactions do not nest. The refused second start leaves the first one open, so row 5 below
    // still belongs to it and goes with it.
    EXPECT_THROW(Db().StartTransaction(), Exception);
    Insert(5);
    Db().Disconnect(); // an open transaction is rolled back
    EXPECT_EQ(Ids(*other), (QStringList{"2"}));
}

TEST_F(UniConnectionDbTest, DisconnectClosesOpenResultsAndTheyOpenAgainLater)
{
    Insert(1);
    TUniQuery query(&Db());
    query.SetSQL(QStringLiteral("select \"ID\" from \"%1\"").arg(table));
    // Prepared before it is opened, so that both states can be seen to end with the connection.
    query.Prepare();
    query.Open();
    EXPECT_TRUE(query.Active());
    Db().Disconnect();
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.Prepared());
    EXPECT_THROW(query.Open(), Exception);
    Db().Connect();
    // The query has kept its SQL text and its connection, so Open is enough: it does not have to
    // be prepared again by the caller.
    query.Open();
    EXPECT_EQ(query.Fields(0).AsString(), "1");
}

TEST_F(UniConnectionDbTest, AQueryOutlivingItsConnectionFailsCleanly)
{
    auto connection = ConnectTestDatabase();
    TUniQuery query(connection.get());
    query.SetSQL(QStringLiteral("select 1 as one"));
    query.Open();
    // Destroying the connection closes the query and clears its pointer, so the later Open throws
    // instead of using a connection that is gone.
    connection.reset();
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.Connection(), nullptr);
    EXPECT_THROW(query.Open(), Exception);
}

TEST_F(UniConnectionDbTest, ARowsOwnFailureKeepsItsSqlStateAndTheTransaction)
{
    // The failure must carry the state of a duplicate key, 23505, and leave the transaction
    // usable: the row inserted before it is still committed.
    Db().StartTransaction();
    Insert(1);
    const Exception duplicate = FailureOf([&] { Insert(1); });
    EXPECT_EQ(duplicate.SqlState(), "23505");
    EXPECT_FALSE(duplicate.TransactionLost());
    Db().Commit();
    EXPECT_EQ(Ids(*ConnectTestDatabase()), QStringList{"1"});
}

TEST_F(UniConnectionDbTest, AConnectionEndedByTheServerLosesTheTransactionAndNeverCommits)
{
    // The writer has a session of its own, because the fixture's connection must survive to end it
    // and to read the table afterwards.
    auto writer = ConnectTestDatabase();
    writer->StartTransaction();
    TUniQuery insert(writer.get());
    insert.SetSQL(QStringLiteral("insert into \"%1\" values (:id)").arg(table));
    insert.ParamByName("id").SetAsInteger(1);
    insert.Execute();
    KillOnServer(*writer);

    // Every statement after the loss says so, whatever the driver's words.
    for (int id : {2, 3}) {
        // Two attempts, since the first failure after the loss may be reported differently from
        // the next. Both must say that the transaction is lost and carry a state.
        insert.ParamByName("id").SetAsInteger(id);
        const Exception lost = FailureOf([&] { insert.Execute(); });
        EXPECT_TRUE(lost.TransactionLost()) << lost.Message().toStdString();
        EXPECT_FALSE(lost.SqlState().isEmpty());
    }
    EXPECT_TRUE(writer->IsDead());
    // The driver answers this commit with success without sending it.
    const Exception commit = FailureOf([&] { writer->Commit(); });
    // The connection must report the loss itself, with 08S01, or the caller would take the lost
    // rows for saved. The failed commit also ends the transaction on the client's side.
    EXPECT_TRUE(commit.TransactionLost());
    EXPECT_EQ(commit.SqlState(), "08S01");
    EXPECT_FALSE(writer->InTransaction());
    EXPECT_EQ(Ids(Db()), QStringList());
}

TEST_F(UniConnectionDbTest, AConstraintThatFailsAtCommitLosesTheWholeTransaction)
{
    // A deferred constraint is not checked row by row but at the commit. All three inserts
    // succeed, though the third repeats the value 1, and the commit is the first call that can
    // fail.
    const QString deferred =
        CreateTable(QStringLiteral("DEFERRED"), QStringLiteral("\"ID\" integer unique deferrable initially deferred"));
    Db().StartTransaction();
    for (const char* sql :
         {"insert into \"%1\" values (1)", "insert into \"%1\" values (2)", "insert into \"%1\" values (1)"})
        ExecSql(QString::fromLatin1(sql).arg(deferred));
    const Exception commit = FailureOf([&] { Db().Commit(); });
    EXPECT_EQ(commit.SqlState(), "23505");
    EXPECT_TRUE(commit.TransactionLost());
    // The server answered the commit with an error, so the outcome is known: nothing was saved,
    // and the count is 0. In doubt is only a commit whose answer is missing.
    EXPECT_FALSE(commit.CommitInDoubt());
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) from \"%1\"").arg(deferred)), QStringList{"0"});
}

// The commit reached the server, its answer never came back: the rows are
// in, and the failure says the commit's outcome is unknown.
TEST_F(UniConnectionDbTest, ACommitWhoseConnectionBreaksBeforeItsAnswerIsInDoubt)
{
    // The writer goes through this proxy, which passes the traffic on to the real server and
    // breaks the connection at the commit. The fixture's connection does not use it and can still
    // read the table.
    CommitCutProxy proxy(TestDatabaseConfig::Get().Port, 1);
    auto writer = MakeTestConnection();
    writer->SetServer(QStringLiteral("127.0.0.1"));
    writer->SetPort(proxy.Port());
    writer->Connect();
    writer->StartTransaction();
    TUniQuery insert(writer.get());
    insert.SetSQL(QStringLiteral("insert into \"%1\" values (:id)").arg(table));
    insert.ParamByName("id").SetAsInteger(7);
    insert.Execute();

    const Exception commit = FailureOf([&] { writer->Commit(); });
    // Checked first, because without the cut the failure would have some other cause and the
    // checks below would prove nothing.
    EXPECT_TRUE(proxy.HasCut());
    EXPECT_TRUE(commit.TransactionLost());
    EXPECT_TRUE(commit.CommitInDoubt()) << commit.SqlState().toStdString() << " " << commit.Message().toStdString();
    EXPECT_FALSE(writer->InTransaction());
    // Row 7 is in the table although the commit failed. A caller that simply repeated the work
    // would insert it twice, here a duplicate key, which is why this case is told apart from a
    // plain loss.
    EXPECT_EQ(Ids(Db()), QStringList{"7"});
}

// A lock held by another session or a time limit of the server fails the
// statement with the server's state, which fails every row the same way;
// a statement the program cancels itself (a user's Stop) fails with the
// state of a cancel asked for, though PostgreSQL answers both the cancel
// and its statement time-out with 57014.
TEST_F(UniConnectionDbTest, TheServersLockAndTimeLimitsAreToldFromACancelTheProgramAskedFor)
{
    auto writer = ConnectTestDatabase();
    // Runs one statement on the writer and returns the failure it must end with. The query is
    // created for each run, so no state passes from one case to the next.
    const auto run = [&](const QString& sql) {
        return FailureOf([&] {
            TUniQuery query(writer.get());
            query.SetSQL(sql);
            query.Execute();
        });
    };

    // Another session holds the table: the insert waits for its lock.
    auto holder = ConnectTestDatabase();
    // The lock lasts as long as the holder's transaction, and this mode conflicts with every other
    // lock, so neither an insert nor a read can pass it.
    holder->StartTransaction();
    ExecOn(*holder, QStringLiteral("lock table \"%1\" in access exclusive mode").arg(table));
    ExecOn(*writer, QStringLiteral("set lock_timeout = '200ms'"));
    const Exception lock = run(QStringLiteral("insert into \"%1\" values (1)").arg(table));
    EXPECT_EQ(lock.SqlState(), "55P03") << lock.Message().toStdString();
    EXPECT_TRUE(IsServerStateFailure(lock));
    // Zero switches the limit off. Each limit is removed before the next step, so that only one
    // cause can end the waiting insert; with both gone, only the cancel is left.
    ExecOn(*writer, QStringLiteral("set lock_timeout = 0"));
    ExecOn(*writer, QStringLiteral("set statement_timeout = '200ms'"));
    const Exception timeOut = run(QStringLiteral("insert into \"%1\" values (1)").arg(table));
    EXPECT_EQ(timeOut.SqlState(), "57014") << timeOut.Message().toStdString();
    EXPECT_TRUE(IsServerStateFailure(timeOut));
    EXPECT_TRUE(FailsEveryRow(timeOut));
    ExecOn(*writer, QStringLiteral("set statement_timeout = 0"));

    // The program cancels the waiting insert, as a Stop does, until it ends.
    std::atomic<bool> ended{false};
    // The cancel has to come from a second thread, as this one is blocked in the insert. It is
    // repeated because a single one could come before the insert is waiting, and it is bounded at
    // 3000 rounds of 10 ms, about half a minute, so the loop ends by itself.
    std::thread stopper([&] {
        for (int i = 0; i < 3000 && !ended; ++i) {
            writer->CancelRunning();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const Exception cancelled = run(QStringLiteral("insert into \"%1\" values (1)").arg(table));
    ended = true;
    stopper.join();
    // The lock has to be released before the table is read below, or that read would wait for it.
    holder->Rollback();
    EXPECT_EQ(cancelled.SqlState(), odbc::CancelledState) << cancelled.Message().toStdString();
    EXPECT_TRUE(cancelled.Message().contains(QStringLiteral("cancel"))) << cancelled.Message().toStdString();
    EXPECT_FALSE(IsServerStateFailure(cancelled));
    EXPECT_FALSE(FailsEveryRow(cancelled));
    // A cancel ends the statement only and does not count as a loss of the transaction.
    EXPECT_FALSE(cancelled.TransactionLost());
    EXPECT_EQ(Ids(Db()), QStringList());
}

} // namespace

TEST_F(UniConnectionDbTest, AStopKeepsEveryLaterCallFromStartingUntilCallsAreAcceptedAgain)
{
    // Joins state and message into one text, so that one comparison checks both.
    const auto stopped = [](const std::function<void()>& call) {
        const Exception failure = FailureOf(call);
        return failure.SqlState() + u' ' + failure.Message();
    };
    const QString notStarted = QStringLiteral("HY008 ") + TUniConnection::NotStartedText();
    TUniQuery rows(&Db());
    rows.SetSQL(QStringLiteral("select i from generate_series(1, 300) i"));
    rows.Open();
    // Between two calls nothing executes: the stop waits for the next call.
    EXPECT_FALSE(Db().CancelRunning());
    EXPECT_TRUE(Db().Stopping());
    EXPECT_EQ(stopped([&] { Insert(1); }), notStarted);
    EXPECT_EQ(stopped([&] { rows.FetchMore(10); }), notStarted);
    // Opening the query has kept one row, and the refused fetch has added none.
    EXPECT_EQ(rows.KeptRecordCount(), 1);
    Db().AcceptStatements();
    EXPECT_FALSE(Db().Stopping());
    // Nothing reached the cursor: it reads on.
    rows.FetchMore(10);
    // The one row kept from the opening plus the ten fetched now. The refused call has neither
    // closed the result nor skipped rows.
    EXPECT_EQ(rows.KeptRecordCount(), 11);
    EXPECT_EQ(Ids(Db()), QStringList());

    // A transaction of a stopped work is not committed: it is rolled back.
    Db().StartTransaction();
    Insert(2);
    // The stop comes between the insert and the commit, so the insert itself has succeeded and
    // only the commit is refused.
    Db().CancelRunning();
    const Exception commit = FailureOf([&] { Db().Commit(); });
    EXPECT_EQ(commit.SqlState(), QStringLiteral("HY008")) << commit.Message().toStdString();
    EXPECT_TRUE(commit.TransactionLost());
    // The refused commit has also ended the transaction, so the caller needs no rollback of its
    // own, and the next insert runs with autocommit.
    EXPECT_FALSE(Db().InTransaction());
    Db().AcceptStatements();
    Insert(3);
    // Row 3 alone: row 1 never started and row 2 was rolled back with its transaction.
    EXPECT_EQ(Ids(*ConnectTestDatabase()), QStringList{"3"});
}
