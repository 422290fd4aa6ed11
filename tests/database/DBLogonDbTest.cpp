/*
 * Runs real logons through a DB2 object factory against the test database, which is a PostgreSQL
 * server reached by a data source name. The fixture registers the DB2 classes, replaces the
 * dialogs with a recorder and creates the factory; the tests then feed the factory's logon a
 * session section or command line pairs and look at the connection, the error text, the log and
 * the recorded messages. Logon, connection and tunnel belong together and keep their state between
 * calls, so the order of steps within a test matters. Server process ids tell a kept session from
 * a new one. The last test uses the factory's SQL executor on the fixture's own connection.
 */
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/settings/URegistryUtil.h"
#include "core/text/UStringList.h"
#include "database/db2/UDB2DBHelper.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/logon/USSHConnection.h"
#include "database/sql/UUniSqlExecutor.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"
#include "platform/settings/Registry.h"
#include "platform/ssh/SshClient.h"

#include "SshTestServer.h"
#include "TestDatabase.h"
#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Shows nothing; keeps every message it was asked to show.
class RecordingDialogs : public IDialogs {
public:
    // Borrows the list, which must outlive this object.
    explicit RecordingDialogs(QStringList* shown) : m_shown(shown) {}
    // Answers OK at once, so no test waits for a user.
    TModalResult MessageBox(const QString& text, const QString&, TMsgButtons, TMsgDlgType) override
    {
        m_shown->append(text);
        return mrOk;
    }
    // Goes into the same list as the message boxes, so the size of the list counts both kinds
    // together.
    void ShowExceptionReport(const QString& message) override { m_shown->append(message); }

private:
    QStringList* m_shown;
};

// Gives each test a fresh factory and an empty message list. Nothing is connected after SetUp; a
// test logs on itself, or uses the connection of the base fixture.
class DBLogonDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Has to come before the factory is used, as the factory works with the classes registered
        // for the kind "DB2".
        RegisterDB2Classes();
        // The recorder gets a pointer to a member of this fixture, so it must be taken out again
        // before the fixture is destroyed.
        SetDialogs(std::make_unique<RecordingDialogs>(&shown));
        factory = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the factory ends while the dialogs and the base
        // fixture are still in place.
        factory.reset();
        // Leaves no recorder installed that points into the list of a finished test.
        SetDialogs(nullptr);
        DbTest::TearDown();
    }

    // The tests call this again for each step and rely on getting the same logon, with its
    // options, connection and tunnel, until the factory is reset.
    TDBLogon& Logon() { return *factory->GetDBLogon(); }

    // A [SourceDB] section of a session file as the program writes it.
    QString WriteSession(const QString& database, const std::function<void(TDB2DBLogonOption&)>& more = {})
    {
        const std::unique_ptr<TDB2DBLogonOption> option = TestLogonOption(database);
        // The default argument is an empty function, and calling that would throw
        // std::bad_function_call.
        if (more)
            more(*option);
        // The name is the same for each call, so a later session replaces an earlier one. Log on
        // with a file before writing the next.
        const QString file = dir.File(QStringLiteral("copy.uld"));
        option->SaveToIni(file, QStringLiteral("SourceDB"));
        return file;
    }

    // Name and value pairs as a command line gives them. The server may be a data source name or,
    // for the failure tests, a name nobody knows. The session pair needs no file behind it: logons
    // with these pairs succeed although no session was written.
    TStringList CmdLine(const QString& server)
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        return TStringList{QStringLiteral("session=copy.uld"), QStringLiteral("db2_server=") + server,
                           QStringLiteral("db2_username=") + config.User,
                           QStringLiteral("password=") + config.Password};
    }

    // Identifies the server session behind a connection: an equal id means the same session, a
    // different one a reconnect. It runs a query, so it also raises an error when the session is
    // gone, which the reconnect test uses as a probe.
    QString BackendPid(TUniConnection& connection)
    {
        TUniQuery query(&connection);
        query.SetSQL(QStringLiteral("select pg_backend_pid()"));
        query.Open();
        return query.Fields(0).AsString();
    }

    // Ends the connection's session on the server, as a network failure or
    // a restarted server would.
    void DropOnServer(TUniConnection& connection)
    {
        // The id has to be asked on the connection that is to be ended. The terminating call then
        // goes through FirstColumn and not through that connection.
        const QString pid = BackendPid(connection);
        // The server answers with a boolean, which arrives as the text "True" when the signal was
        // sent.
        EXPECT_EQ(FirstColumn(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)),
                  QStringList{QStringLiteral("True")});
    }

    TestDir dir;
    // Texts of the messages shown so far. A test that expects silence checks that it is empty.
    QStringList shown;
    std::unique_ptr<TDBObjectFactory> factory;
};

TEST_F(DBLogonDbTest, LogonFromASessionSection)
{
    const QString file = WriteSession(TestDatabaseConfig::Get().SourceDsn);
    EXPECT_TRUE(Logon().LogonByIni(file, QStringLiteral("SourceDB")));
    EXPECT_TRUE(Logon().IsConnected());
    // A logon from a session turns this option on, while the one from the command line below
    // leaves it at "False".
    EXPECT_EQ(factory->GetConnection().SpecificOption(QStringLiteral("UseUnicode")), QStringLiteral("True"));
    EXPECT_EQ(Logon().GetConnectionDescription(), QStringLiteral("LVX@LVXSRC"));
    // Shows that the session answers a query, beyond the flag that says it is connected.
    EXPECT_FALSE(BackendPid(factory->GetConnection()).isEmpty());

    Logon().Disconnect();
    EXPECT_FALSE(Logon().IsConnected());
    // Disconnecting twice is allowed: the second call finds nothing open, raises nothing and shows
    // nothing.
    Logon().Disconnect();
    EXPECT_TRUE(shown.isEmpty());
}

// A logon that chose "Standard" reaches a data source at the address the
// data source catalogues, whatever host and port it carries besides (the
// logon form keeps them, hidden); one that names no protocol goes to the
// host it names, as session sections and command lines written for that do.
TEST_F(DBLogonDbTest, StandardReachesADataSourceAtItsCataloguedAddressAHostWithoutProtocolWins)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const QString nowhere = QStringLiteral("1"); // nothing listens there
    const auto session = [&](const QString& protocol) {
        return WriteSession(config.SourceDsn, [&](TDB2DBLogonOption& o) {
            o.Protocol = protocol;
            o.Hostname = QStringLiteral("127.0.0.1");
            o.Port = nowhere;
        });
    };
    // With an empty protocol the pair is left out altogether, instead of being passed with an
    // empty value.
    const auto commandLine = [&](const QString& protocol) {
        TStringList params = CmdLine(config.SourceDsn);
        params.Add(QStringLiteral("db2_hostname=127.0.0.1"));
        params.Add(QStringLiteral("db2_port=") + nowhere);
        if (!protocol.isEmpty())
            params.Add(QStringLiteral("db2_protocol=") + protocol);
        return params;
    };
    // The logon is kept as a function, so the session file is written only when its case runs.
    // Built beforehand, the three sessions would overwrite each other in the one file.
    const struct {
        const char* name;
        std::function<void()> logon;
        bool connects;
    } cases[] = {
        {"a session section of protocol Standard",
         [&] { Logon().LogonByIni(session(QStringLiteral("Standard")), QStringLiteral("SourceDB")); }, true},
        {"a command line of protocol Standard",
         [&] { Logon().LogonByCmdLine(commandLine(QStringLiteral("Standard"))); }, true},
        {"a session section without a protocol",
         [&] { Logon().LogonByIni(session(QString()), QStringLiteral("SourceDB")); }, false},
        {"a command line without a protocol", [&] { Logon().LogonByCmdLine(commandLine(QString())); }, false},
        {"a session section of protocol TCPIP",
         [&] { Logon().LogonByIni(session(QStringLiteral("TCPIP")), QStringLiteral("SourceDB")); }, false},
    };
    // The run log says when a host is left out: a job that went to that
    // host before goes elsewhere now.
    TMemoryLogAppender runLog;
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    cmdline->AddAppender(&runLog);
    // The appender lives on the stack while the logger is shared. The guard detaches it even when
    // an ASSERT leaves the test early, and as it is declared after the appender it runs before
    // that is destroyed.
    const auto detach = qScopeGuard([&] { cmdline->RemoveAppender(&runLog); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is judged by its own lines; an entry left from the case before would spoil the
        // count of one.
        runLog.Clear();
        // Turns a raised error into text, so that refused logons do not end the loop. Without an
        // error the text is "(no error)".
        const QString error = ErrorOf(c.logon);
        EXPECT_EQ(Logon().IsConnected(), c.connects) << error.toStdString();
        const QStringList leftOut = runLog.Lines.filter(QStringLiteral("left out"));
        if (c.connects) {
            EXPECT_EQ(Logon().GetConnectionDescription(), QStringLiteral("LVX@LVXSRC"));
            // Must be an ASSERT, because the next lines read the first element.
            ASSERT_EQ(leftOut.size(), 1) << runLog.GetText().toStdString();
            EXPECT_TRUE(leftOut[0].contains(QStringLiteral("[info]"))) << leftOut[0].toStdString();
            EXPECT_TRUE(
                leftOut[0].endsWith(QStringLiteral("Protocol \"Standard\": the data source LVXSRC is reached at "
                                                   "the address it catalogues; the host 127.0.0.1 and port 1 of "
                                                   "the logon are left out (protocol \"TCPIP\" uses them).")))
                << leftOut[0].toStdString();
        } else {
            // The error names the host, which shows that the logon did try that address and did
            // not fail for some other reason.
            EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1"))) << error.toStdString();
            EXPECT_EQ(leftOut, QStringList());
        }
        // Holds for successful and failed logons alike: the password must not reach the run log.
        EXPECT_FALSE(runLog.GetText().contains(config.Password));
        // The next case has to start without a connection, or its IsConnected check could see this
        // one's.
        Logon().Disconnect();
    }
}

TEST_F(DBLogonDbTest, LogonErrorsNameTheDatabase)
{
    const QString file = WriteSession(QStringLiteral("NOSUCHDB"));
    const QString iniError = ErrorOf([&] { Logon().LogonByIni(file, QStringLiteral("SourceDB")); });
    EXPECT_TRUE(iniError.startsWith(QStringLiteral("Can not via ini login database NOSUCHDB. ")))
        << iniError.toStdString();
    // The prefix alone is not enough; the reason from the layer below has to follow it.
    EXPECT_GT(iniError.size(), QStringLiteral("Can not via ini login database NOSUCHDB. ").size());
    EXPECT_FALSE(Logon().IsConnected());

    const QString cmdError = ErrorOf([&] { Logon().LogonByCmdLine(CmdLine(QStringLiteral("NOSUCHDB"))); });
    EXPECT_TRUE(cmdError.startsWith(QStringLiteral("Can not via cmd login database NOSUCHDB. ")))
        << cmdError.toStdString();
    EXPECT_FALSE(Logon().IsConnected());
    // No data source of that name, and no DB2 driver registered to reach it
    // without one: both said, after the driver manager's own words.
    for (const QString& error : {iniError, cmdError}) {
        const QStringList lines = error.split(u'\n');
        // An ASSERT again, since the three lines are read by index. The first one also carries the
        // prefix of the logon, which is why only its end is compared.
        ASSERT_EQ(lines.size(), 3) << error.toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Can't open lib 'DB2' : file not found"))) << error.toStdString();
        // The file names depend on how the driver manager is set up on the machine, so the
        // expected text asks for them at run time.
        EXPECT_EQ(lines[1], QStringLiteral("\"NOSUCHDB\" is no data source known to unixODBC, which reads them from ") +
                                TUniConnection::DataSourceFiles().join(QStringLiteral(" and ")) + u'.');
        EXPECT_TRUE(lines[2].contains(QStringLiteral("the DB2 driver \"DB2\", which is not registered: add a section "
                                                     "[DB2] with Driver = <instance>/lib/libdb2o.so to ") +
                                      TUniConnection::DriverFiles().join(QStringLiteral(" or "))))
            << error.toStdString();
    }

    // A tunnel that cannot be opened says so.
    const QString sshFile = WriteSession(TestDatabaseConfig::Get().SourceDsn, [](TDB2DBLogonOption& o) {
        o.UseSSH = true;
        o.SSHOption->SSHHost = QStringLiteral("127.0.0.1");
        o.SSHOption->SSHPort = 1; // nothing listens there
        o.SSHOption->SSHUserName = QStringLiteral("tunnel");
        o.SSHOption->SSHPassword = QStringLiteral("secret");
    });
    const QString sshError = ErrorOf([&] { Logon().LogonByIni(sshFile, QStringLiteral("SourceDB")); });
    // The part "At SSH connect: " tells a failed tunnel from a refused database logon, where it
    // must be absent.
    EXPECT_TRUE(sshError.startsWith(QStringLiteral("Can not via ini login database LVXSRC. At SSH connect: ")))
        << sshError.toStdString();
    // A failed attempt leaves neither a tunnel nor a connection behind.
    EXPECT_FALSE(Logon().SSHConnection().Connected());
    EXPECT_FALSE(Logon().IsConnected());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DBLogonDbTest, ALogonThatGetsNoAnswerEndsAtTheLogonTimeout)
{
    // Takes the connection (the system completes it) and never says a word,
    // as a hung server or a stalled network does.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString key = ProductRegistryKey();
    // Set up before the value is written, so that it is removed on each way out of the test and
    // the short timeout cannot reach other tests.
    const auto restore = qScopeGuard([&] { Registry::DeleteValue(key, TDBLogonOption::LogonTimeoutValueName); });

    // Read while no value is stored in the registry, which gives the defaults of 30 and 60
    // seconds.
    TUniConnection defaults;
    TDBLogonOption::ApplyTimeouts(defaults);
    EXPECT_EQ(defaults.LoginTimeout(), 30);
    EXPECT_EQ(defaults.KeepAliveTimeout(), 60);

    // Stored as text, after the factory was made. The logon below still obeys it, so the value is
    // read at logon time.
    Registry::WriteString(key, TDBLogonOption::LogonTimeoutValueName, QStringLiteral("2"));
    TStringList params = CmdLine(TestDatabaseConfig::Get().SourceDsn);
    params.Add(QStringLiteral("db2_hostname=127.0.0.1"));
    // No protocol is given, so the host and port win over the address the data source catalogues,
    // and the logon ends up at the silent server.
    params.Add(QStringLiteral("db2_port=") + QString::number(silent.serverPort()));
    QElapsedTimer elapsed;
    elapsed.start();
    const QString error = ErrorOf([&] { Logon().LogonByCmdLine(params); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Can not via cmd login database LVXSRC. "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("timeout"))) << error.toStdString();
    // Proves that the stored value reached the connection. The time limit below could not show
    // that, as the default of 30 seconds would meet it too.
    EXPECT_EQ(factory->GetConnection().LoginTimeout(), 2);
    EXPECT_FALSE(Logon().IsConnected());
    // Ends by itself, long before anything would end a logon without a timeout.
    EXPECT_LT(elapsed.elapsed(), 60000);
}

TEST_F(DBLogonDbTest, LogonFromCommandLinePairsIgnoresTheTunnel)
{
    TDBLogonOption& option = Logon().GetDBLogonOption();
    // Nothing listens on port 1, so a logon that used the tunnel would fail. That it succeeds
    // shows the tunnel settings were passed over.
    option.UseSSH = true;
    option.SSHOption->SSHHost = QStringLiteral("127.0.0.1");
    option.SSHOption->SSHPort = 1;
    EXPECT_TRUE(Logon().LogonByCmdLine(CmdLine(TestDatabaseConfig::Get().SourceDsn)));
    EXPECT_TRUE(Logon().IsConnected());
    EXPECT_FALSE(Logon().SSHConnection().Connected());
    EXPECT_EQ(factory->GetConnection().SpecificOption(QStringLiteral("UseUnicode")), QStringLiteral("False"));
    EXPECT_EQ(Logon().GetConnectionDescription(), QStringLiteral("LVX@LVXSRC"));
}

TEST_F(DBLogonDbTest, LogonThroughTheTunnelGoesToTheLocalPort)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const QString user = QStringLiteral("tunnel");
    const QString password = QStringLiteral("tunnel pass");
    SshTestServer server(user, password);
    {
        // The server's key is known from an earlier logon.
        SshClient probe;
        // The probe connects only to learn the host key. Stored under the same address that the
        // session names, the key is already known when the tunnel is opened.
        probe.Connect(QStringLiteral("127.0.0.1"), server.Port(), user, 10);
        Logon().SSHConnection().KeyStorage().Add(QStringLiteral("127.0.0.1"), probe.ServerHostKey());
    }
    const QString file = WriteSession(config.SourceDsn, [&](TDB2DBLogonOption& o) {
        o.Protocol = QStringLiteral("TCPIP");
        o.Hostname = QStringLiteral("db.internal.example"); // reached from the SSH server, not from here
        // The port of the real database, as seen from the SSH server; the tunnel has to carry it
        // through as its destination.
        o.Port = QString::number(config.Port);
        o.UseSSH = true;
        o.SSHOption->SSHHost = QStringLiteral("127.0.0.1");
        o.SSHOption->SSHPort = server.Port();
        o.SSHOption->SSHUserName = user;
        o.SSHOption->SSHPassword = password;
    });

    ASSERT_TRUE(Logon().LogonByIni(file, QStringLiteral("SourceDB")));
    TUniConnection& connection = factory->GetConnection();
    EXPECT_TRUE(Logon().SSHConnection().Connected());
    // The connection has been pointed at the local end of the tunnel. The host of the session does
    // not appear in it any more.
    EXPECT_EQ(connection.Server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.Port(), Logon().SSHConnection().LocalPort);
    EXPECT_EQ(Logon().SSHConnection().DestPort, config.Port);
    // At least one, since the number of connections the driver opens for a logon is not fixed
    // here.
    EXPECT_GE(server.ForwardedChannels(), 1);
    // Only the port of the destination is compared.
    EXPECT_TRUE(server.LastDestination().endsWith(u':' + QString::number(config.Port)))
        << server.LastDestination().toStdString();
    // A query makes the whole way through the tunnel and back, which a bare port check would not
    // show.
    EXPECT_FALSE(BackendPid(connection).isEmpty());

    // One call closes both the database connection and the tunnel below it.
    Logon().Disconnect();
    EXPECT_FALSE(Logon().IsConnected());
    EXPECT_FALSE(Logon().SSHConnection().Connected());

    // The database refuses the logon after the tunnel came up: the tunnel
    // is closed again.
    const QString refused = WriteSession(config.SourceDsn, [&](TDB2DBLogonOption& o) {
        // The tunnel data further down are correct; only the database password is wrong, so the
        // failure comes after the tunnel is up.
        o.Password = QStringLiteral("not the password");
        o.Port = QString::number(config.Port);
        o.UseSSH = true;
        o.SSHOption->SSHHost = QStringLiteral("127.0.0.1");
        o.SSHOption->SSHPort = server.Port();
        o.SSHOption->SSHUserName = user;
        o.SSHOption->SSHPassword = password;
    });
    // The server counts on from the first half of the test, so the check compares with this number
    // plus one. The additional logon proves that the tunnel was opened before the database
    // refused.
    const int logons = server.Logons();
    const QString error = ErrorOf([&] { Logon().LogonByIni(refused, QStringLiteral("SourceDB")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Can not via ini login database LVXSRC. "))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("At SSH connect")));
    EXPECT_EQ(server.Logons(), logons + 1);
    // The tunnel must not outlive the failed logon, or each retry would leave one open.
    EXPECT_FALSE(Logon().SSHConnection().Connected());
    EXPECT_FALSE(Logon().IsConnected());
}

TEST_F(DBLogonDbTest, CheckConnectionReconnectsWhatTheTestQueryFindsBroken)
{
    // An ASSERT, because the steps below have no meaning without a session.
    ASSERT_TRUE(Logon().LogonByCmdLine(CmdLine(TestDatabaseConfig::Get().SourceDsn)));
    TUniConnection& connection = factory->GetConnection();

    // DB2's test query; the test database refuses it (no "current time"),
    // as a database may refuse any statement on a working session.
    {
        TUniQuery query(&connection);
        query.SetSQL(TDB2DBHelper().GetTestQuery());
        // Any error will do. The point is that the statement fails although the session is fine,
        // so CheckConnection must not take a refused statement for a lost connection.
        EXPECT_NE(ErrorOf([&] { query.Execute(); }), QStringLiteral("(no error)"));
    }

    // Live: the check holds and keeps the session (what is open on it stays).
    const QString pid = BackendPid(connection);
    EXPECT_TRUE(Logon().CheckConnection());
    EXPECT_TRUE(Logon().IsConnected());
    // The same process id means that no hidden reconnect took place, which would have thrown away
    // temporary tables, open transactions and cursors.
    EXPECT_EQ(BackendPid(connection), pid);

    // Dropped on the server's side while it still counts as open: a real
    // reconnect gives a new, working session.
    DropOnServer(connection);
    // The client has not talked to the server since the drop, so its flag still says connected.
    // CheckConnection cannot rely on that flag alone.
    EXPECT_TRUE(connection.Connected());
    EXPECT_NE(ErrorOf([&] { BackendPid(connection); }), QStringLiteral("(no error)"));
    EXPECT_TRUE(Logon().CheckConnection());
    const QString newPid = BackendPid(connection);
    // A different id shows a new server session, and the successful query shows that it works.
    EXPECT_NE(newPid, pid);
    EXPECT_TRUE(shown.isEmpty());

    // Dropped, and the database can no longer be reached: false, the reason
    // shown once, nothing raised.
    DropOnServer(connection);
    // Changed only after the drop, so that the session is broken and the reconnect must fail as
    // well.
    connection.SetPassword(QStringLiteral("no longer valid"));
    EXPECT_FALSE(Logon().CheckConnection());
    EXPECT_FALSE(Logon().IsConnected());
    // One message for the whole check, not one per attempt.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].isEmpty());

    // Never connected and unreachable: the same.
    shown.clear();
    // The wrong password is still set too. With no earlier session to lose, the check has to
    // connect from scratch and fails in the same quiet way.
    connection.SetDatabase(QStringLiteral("NOSUCHDB"));
    EXPECT_FALSE(Logon().CheckConnection());
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DBLogonDbTest, ExecutorStopsAtTheFailingStatement)
{
    const QString table = CreateTable(QStringLiteral("exec"), QStringLiteral("\"ID\" integer"));
    // The cast to a reference throws std::bad_cast if the factory delivers another class, so a
    // wrong registration ends the test here.
    TUniSqlExecutor& executor = dynamic_cast<TUniSqlExecutor&>(*factory->GetSqlExecutor());
    // Runs on the connection of the base fixture, so no logon is needed and the results can be
    // read back with FirstColumn.
    executor.SetConnection(&Db());

    TMemoryLogAppender log;
    // The appender is a local object and has to be removed again. ErrorOf catches what the script
    // raises, so the removing line below is reached.
    TLog::GetGlobalLogger()->AddAppender(&log);
    // The same argument replaces each %1, so the second statement names a table with "_MISSING" at
    // its end that does not exist.
    const QString script = QStringLiteral("insert into \"%1\" values (1);\n"
                                          "insert into \"%1_MISSING\" values (2);\n"
                                          "insert into \"%1\" values (3);")
                               .arg(table);
    const QString error = ErrorOf([&] { executor.Execute(script); });
    TLog::GetGlobalLogger()->RemoveAppender(&log);

    EXPECT_TRUE(error.contains(table + QStringLiteral("_MISSING"))) << error.toStdString();
    // Only the 1 is there: the insert before the failure stays, and the 3 after it was not
    // executed.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\"").arg(table)), QStringList{QStringLiteral("1")});
    ASSERT_FALSE(log.Lines.isEmpty());
    // The first entry is already the failing statement, logged at debug level, so the insert that
    // worked left no line before it.
    EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("[debug]")));
    EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("_MISSING\" values (2)")));

    // A script that runs through answers true; the executor is used again.
    EXPECT_TRUE(executor.Execute(
        QStringLiteral("insert into \"%1\" values (4); delete from \"%1\" where \"ID\" = 1").arg(table)));
    // The table held 1; the script adds 4 and then deletes 1. The last statement has no semicolon
    // and is executed all the same.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\"").arg(table)), QStringList{QStringLiteral("4")});

    // DB2's MERGE runs through the executor as any statement: a key that is
    // there is left alone, a new one is inserted.
    for (const char* id : {"4", "5"}) {
        // The ids stand as plain numbers where a marker would be. As ID is the only column, the
        // MERGE has no update branch: 4 matches and changes nothing, 5 does not match and is
        // inserted.
        const QString merge = TDB2DBHelper().GetUpsertSql(QStringLiteral("LVX"), table, QStringLiteral("ID"),
                                                          {QStringLiteral("ID")}, {QString::fromLatin1(id)});
        EXPECT_TRUE(executor.Execute(merge));
    }
    // Sorted, since a table has no order of its own and the list is compared by position.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table)),
              QStringList({QStringLiteral("4"), QStringLiteral("5")}));
}

} // namespace
