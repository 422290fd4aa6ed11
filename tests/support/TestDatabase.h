#pragma once

#include "platform/cli/UniConnection.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

// How the database tests find the PostgreSQL test database: from the
// environment that `scripts/testdb env` prints (scripts/test sets it up).
// A database test run without it fails, telling to run scripts/test; it
// never passes silently.
struct TestDatabaseConfig {
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    QString SourceDsn; // data source names of odbc.ini ("LVXSRC")
    QString TargetDsn;
    QString SourceDb; // the databases behind them
    QString TargetDb;
    QString OdbcDriver; // the psqlODBC driver's name in odbcinst.ini
    QString Psql;       // path of the psql program

    // Raises Exception with the advice to run scripts/test when the
    // environment lacks the test database.
    static const TestDatabaseConfig& Get();
};

enum class TestSide { Source, Target };

// A connection of provider "DB2" through the side's data source, not yet connected.
std::unique_ptr<TUniConnection> MakeTestConnection(TestSide side = TestSide::Source);
// The same, connected.
std::unique_ptr<TUniConnection> ConnectTestDatabase(TestSide side = TestSide::Source);

class TDBObjectFactory;
// A DB2 side whose connection is logged on to the side's test database
// (its logon option untouched).
std::unique_ptr<TDBObjectFactory> ConnectTestFactory(TestSide side = TestSide::Source);
// Logs an existing DB2 side (the application's) on to the side's test database.
void ConnectTestFactory(TDBObjectFactory& factory, TestSide side);

// Runs one statement on the connection; raises on failure.
void ExecOn(TUniConnection& connection, const QString& sql);
// The first column of every row of a query on the connection, as texts.
QStringList FirstColumnOf(TUniConnection& connection, const QString& sql);
// Whether a session of the connection's database waits for a lock on the
// table "schema"."table" that another holds (a LOCK TABLE, say).
bool SomeSessionWaitsToLock(TUniConnection& connection, const QString& schema, const QString& table);

class TDB2DBLogonOption;
// The logon of the test database's data source as a session file or a
// saved entry keeps it: the test user and password, Protocol "Standard",
// Unicode on.
std::unique_ptr<TDB2DBLogonOption> TestLogonOption(const QString& dsn);

// Base of the database tests: fails the test in SetUp when the test
// database is missing, and gives a connected source connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Drops the tables made by CreateTable.
    void TearDown() override;
    TUniConnection& Db() { return *m_connection; }
    // Runs one statement on the source connection; raises on failure.
    void ExecSql(const QString& sql);
    // The first column of every row of a query, as texts.
    QStringList FirstColumn(const QString& sql);
    // A table name of this test process, unique among the tests that run
    // at the same time ("T_<name>_<pid>"), in upper case as DB2 keeps names.
    static QString UniqueName(const QString& name);
    // Creates the table UniqueName(name) with the columns (SQL text), anew,
    // dropped again after the test; returns its name.
    QString CreateTable(const QString& name, const QString& columns);
    // The name UniqueName(name) for a table the test itself creates: no
    // such table exists before, and it is dropped after the test.
    QString NewTableName(const QString& name);

private:
    std::unique_ptr<TUniConnection> m_connection;
    QStringList m_tables;
};
