/*
 * Connects tests to the PostgreSQL test database and runs their SQL there. The connection helpers
 * take their logon from TestDatabaseConfig::Get, so a missing setup raises its advice before a
 * connection is tried. DbTest opens a source connection in SetUp, collects the names of the tables
 * a test uses, and drops them in TearDown. The free functions do the same work on a connection the
 * caller supplies.
 */
#include "TestDatabase.h"

#include "database/db2/UDB2DBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniQuery.h"

#include <QCoreApplication>

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

// Reads the environment once, on the first call, so later changes to the LVX_TESTDB_ variables are
// not seen. The check below runs on each call, so every test without a database fails, not just
// the first.
const TestDatabaseConfig& TestDatabaseConfig::Get()
{
    static const TestDatabaseConfig config = [] {
        TestDatabaseConfig c;
        c.Host = Env("LVX_TESTDB_HOST");
        c.Port = Env("LVX_TESTDB_PORT").toInt();
        c.User = Env("LVX_TESTDB_USER");
        c.Password = Env("LVX_TESTDB_PASSWORD");
        c.SourceDsn = Env("LVX_TESTDB_SOURCE_DSN");
        c.TargetDsn = Env("LVX_TESTDB_TARGET_DSN");
        c.SourceDb = Env("LVX_TESTDB_SOURCE_DB");
        c.TargetDb = Env("LVX_TESTDB_TARGET_DB");
        c.OdbcDriver = Env("LVX_TESTDB_ODBC_DRIVER");
        c.Psql = Env("LVX_TESTDB_PSQL");
        return c;
    }();
    // toInt gives 0 for a missing port and for one that is not a number, so both end here.
    if (config.Port == 0 || config.SourceDsn.isEmpty() || qEnvironmentVariableIsEmpty("ODBCINI"))
        throw Exception(QStringLiteral(
            "The test database is not set up: LVX_TESTDB_* and ODBCINI are missing. Run scripts/test, which "
            "starts it, or start it yourself with scripts/testdb start and eval \"$(scripts/testdb env)\"."));
    return config;
}

std::unique_ptr<TUniConnection> MakeTestConnection(TestSide side)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    auto connection = std::make_unique<TUniConnection>();
    connection->SetProviderName(QStringLiteral("DB2"));
    connection->SetLoginPrompt(false);
    connection->SetDatabase(side == TestSide::Source ? config.SourceDsn : config.TargetDsn);
    connection->SetUsername(config.User);
    connection->SetPassword(config.Password);
    return connection;
}

std::unique_ptr<TDBObjectFactory> ConnectTestFactory(TestSide side)
{
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
    ConnectTestFactory(*factory, side);
    return factory;
}

void ConnectTestFactory(TDBObjectFactory& factory, TestSide side)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TUniConnection& connection = factory.GetConnection();
    connection.SetDatabase(side == TestSide::Source ? config.SourceDsn : config.TargetDsn);
    connection.SetUsername(config.User);
    connection.SetPassword(config.Password);
    connection.Connect();
}

std::unique_ptr<TUniConnection> ConnectTestDatabase(TestSide side)
{
    auto connection = MakeTestConnection(side);
    connection->Connect();
    return connection;
}

void DbTest::SetUp()
{
    try {
        m_connection = ConnectTestDatabase(TestSide::Source);
    } catch (const Exception& e) {
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        GTEST_FAIL() << e.Message().toStdString();
    }
}

void DbTest::ExecSql(const QString& sql)
{
    if (!m_connection->Connected())
        m_connection->Connect(); // a test may have disconnected
    ExecOn(*m_connection, sql);
}

void DbTest::TearDown()
{
    // Null when SetUp could not connect.
    if (!m_connection)
        return;
    // "if exists" allows for a test that dropped the table itself or never created it; "cascade"
    // also removes views that depend on it.
    for (const QString& table : m_tables)
        ExecSql(QStringLiteral("drop table if exists \"%1\" cascade").arg(table));
}

QString DbTest::CreateTable(const QString& name, const QString& columns)
{
    const QString table = NewTableName(name);
    // Both values go into one arg call, so a "%1" inside the columns text is left as it is.
    ExecSql(QStringLiteral("create table \"%1\" (%2)").arg(table, columns));
    return table;
}

// Drops a leftover first, since a process id can come back after a run that ended without
// TearDown. The name is listed before the test creates the table, so it is dropped even if the
// test fails midway.
QString DbTest::NewTableName(const QString& name)
{
    const QString table = UniqueName(name);
    ExecSql(QStringLiteral("drop table if exists \"%1\" cascade").arg(table));
    m_tables.append(table);
    return table;
}

QStringList DbTest::FirstColumn(const QString& sql)
{
    return FirstColumnOf(*m_connection, sql);
}

// With process id 4711, "rows" becomes "T_ROWS_4711". SQL must put the name in double quotes,
// because PostgreSQL folds unquoted names to lower case.
QString DbTest::UniqueName(const QString& name)
{
    return QStringLiteral("T_") + name.toUpper() + u'_' + QString::number(QCoreApplication::applicationPid());
}

std::unique_ptr<TDB2DBLogonOption> TestLogonOption(const QString& dsn)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    auto option = std::make_unique<TDB2DBLogonOption>();
    option->Username = config.User;
    option->Password = config.Password;
    option->Database = dsn;
    option->Protocol = QStringLiteral("Standard");
    option->UseUnicode = QStringLiteral("True");
    return option;
}

void ExecOn(TUniConnection& connection, const QString& sql)
{
    TUniQuery query(&connection);
    query.SetSQL(sql);
    query.Execute();
}

QStringList FirstColumnOf(TUniConnection& connection, const QString& sql)
{
    TUniQuery query(&connection);
    query.SetSQL(sql);
    QStringList values;
    for (query.Open(); !query.Eof(); query.Next())
        values.append(query.Fields(0).AsString());
    return values;
}

// Looks once and does not wait, so a test that expects a waiting session has to call it
// repeatedly. count(*) always gives one row: two waiting sessions give {"2"}, which differs from
// {"0"}, so the result is true. The regclass cast raises an error when the table does not exist.
bool SomeSessionWaitsToLock(TUniConnection& connection, const QString& schema, const QString& table)
{
    return FirstColumnOf(connection, QStringLiteral("select count(*) from pg_locks where not granted and "
                                                    "relation = '\"%1\".\"%2\"'::regclass")
                                         .arg(schema, table)) != QStringList{QStringLiteral("0")};
}
