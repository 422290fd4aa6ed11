#pragma once

// What the whole-copy benchmarks share: statements on a connection, a digest
// of a table, timing, and psql on the test database.

#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace bench {

// The row count of the command line (1,000,000 without one).
inline qint64 RowsArgument(int argc, char** argv)
{
    return argc > 1 ? QString::fromLatin1(argv[1]).toLongLong() : 1000000;
}

// False, with the advice printed, when the environment lacks the test database.
inline bool TestDatabaseIsSetUp()
{
    if (!qEnvironmentVariableIsEmpty("LVX_TESTDB_SOURCE_DSN"))
        return true;
    std::fprintf(stderr, "The test database is not set up: run scripts/testdb start and "
                         "eval \"$(scripts/testdb env)\" first.\n");
    return false;
}

inline void Exec(TUniConnection& db, const QString& sql)
{
    TUniQuery query(&db);
    query.SetSQL(sql);
    query.Execute();
}

inline QString Scalar(TUniConnection& db, const QString& sql)
{
    TUniQuery query(&db);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0).AsString();
}

// A digest of a table's content in key order, to tell that a copy arrived intact.
inline QString Digest(TUniConnection& db, const QString& table)
{
    return Scalar(db, QStringLiteral("select md5(string_agg(t::text, ',' order by \"ID\")) from \"%1\" t").arg(table));
}

inline qint64 Timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

// psql's arguments for one command on the database named by the environment
// variable (LVX_TESTDB_SOURCE_DB, LVX_TESTDB_TARGET_DB), as the test user.
inline QStringList PsqlArguments(const char* databaseVariable, const QString& command)
{
    return {"-X", "-q",
            "-v", "ON_ERROR_STOP=1",
            "-h", qEnvironmentVariable("LVX_TESTDB_HOST"),
            "-p", qEnvironmentVariable("LVX_TESTDB_PORT"),
            "-U", qEnvironmentVariable("LVX_TESTDB_USER"),
            "-d", qEnvironmentVariable(databaseVariable),
            "-c", command};
}

// The environment psql logs on with.
inline QProcessEnvironment PsqlEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("LVX_TESTDB_PASSWORD"));
    return env;
}

} // namespace bench
