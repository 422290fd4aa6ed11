#include "platform/cli/OdbcApi.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcErrorTest, OnlyConnectionAndRollbackStatesLoseTheTransaction)
{
    const struct {
        const char* state;
        bool lost;
    } cases[] = {
        {"08S01", true},  // communication link failure
        {"08003", true},  // connection not open
        {"40001", true},  // DB2: deadlock or lock timeout, the transaction rolled back
        {"40P01", true},  // PostgreSQL: deadlock
        {"57P01", true},  // psqlODBC: the server ended the session
        {"HYT01", true},  // the connection timed out
        {"57033", false}, // DB2: deadlock or timeout without rollback, the statement only
        {"23505", false}, // a duplicate key: the row's own failure
        {"22001", false}, // a value too long
        {"HY000", false}, {"", false},
    };
    for (const auto& c : cases) {
        const Exception error = odbc::Error({QStringLiteral("message"), QString::fromLatin1(c.state)}, "context");
        EXPECT_EQ(error.TransactionLost(), c.lost) << c.state;
        EXPECT_EQ(error.SqlState(), QString::fromLatin1(c.state));
        EXPECT_EQ(error.Message(), "message");
    }
    EXPECT_EQ(odbc::Error({}, "context").Message(), "context");
    // A new message for the same failure keeps what the database said.
    const Exception lost = odbc::Error({QStringLiteral("gone"), QStringLiteral("08S01")}, "");
    const Exception wrapped = Exception::Rewrapped(lost, QStringLiteral("INSERT ...\r\n\r\ngone"));
    EXPECT_TRUE(wrapped.TransactionLost());
    EXPECT_EQ(wrapped.SqlState(), "08S01");
}

TEST(OdbcErrorTest, OnlyClass42MakesAStatementUnrunnableForEveryRow)
{
    const struct {
        const char* state;
        bool unrunnable;
    } cases[] = {
        {"42P01", true},  // PostgreSQL: the table does not exist
        {"42704", true},  // DB2: an undefined name (the table dropped)
        {"42703", true},  // an undefined column
        {"42501", true},  // a missing privilege
        {"22001", false}, // a value too long: the row's own failure
        {"22007", false}, // a date the format refuses
        {"23505", false}, // a duplicate key
        {"08S01", false}, // the connection lost: the transaction, not the statement
        {"", false},
    };
    for (const auto& c : cases) {
        const Exception error = odbc::Error({QStringLiteral("message"), QString::fromLatin1(c.state)}, "context");
        EXPECT_EQ(IsStatementUnrunnable(error), c.unrunnable) << c.state;
        EXPECT_EQ(IsStatementUnrunnable(Exception::Rewrapped(error, QStringLiteral("INSERT ..."))), c.unrunnable);
    }
    EXPECT_FALSE(IsStatementUnrunnable(std::runtime_error("42P01")));
}

TEST(OdbcErrorTest, AServerOutOfAResourceFailsEveryRowButARowsOwnLimitDoesNot)
{
    const struct {
        const char* state;
        bool outOfResource;
        bool failsEveryRow = outOfResource;
    } cases[] = {
        {"53000", true},        // PostgreSQL: insufficient resources
        {"53100", true},        // PostgreSQL: disk full (a full tablespace)
        {"53200", true},        // PostgreSQL: out of memory
        {"53300", true},        // PostgreSQL: too many connections
        {"53400", true},        // PostgreSQL: a configuration limit
        {"57011", true},        // DB2 SQL0289N, SQL0968C, SQL0964C: a full table space, file system or log
        {"57009", true},        // DB2: the same, for the time being
        {"57059", true},        // DB2: not enough space in the table space
        {"54032", true},        // DB2: the table at its largest size
        {"54047", true},        // DB2: the table space at its largest size
        {"57014", false, true}, // a statement time-out: the server's state, not a resource
        {"54000", false},       // PostgreSQL: a row too big, the row's own
        {"54001", false},       // a statement too long: a smaller one passes
        {"22001", false},       // a value too long
        {"23505", false},       // a duplicate key
        {"5", false},           // no SQLSTATE
        {"", false},            // not the database's failure
    };
    for (const auto& c : cases) {
        const Exception error = odbc::Error({QStringLiteral("message"), QString::fromLatin1(c.state)}, "context");
        EXPECT_EQ(IsServerOutOfResource(error), c.outOfResource) << c.state;
        EXPECT_EQ(FailsEveryRow(Exception::Rewrapped(error, QStringLiteral("INSERT ..."))), c.failsEveryRow) << c.state;
        EXPECT_FALSE(IsTransactionLost(error)) << c.state;
    }
    EXPECT_TRUE(FailsEveryRow(odbc::Error({QStringLiteral("message"), QStringLiteral("42P01")}, "context")));
}

// A lock another session holds, a time limit of the server, a deadlock or
// a serialization failure fail the row because of the server's state, not
// the row's values: every row sent meanwhile fails the same way. A
// statement the program cancelled itself is told apart by its own state.
TEST(OdbcErrorTest, ALockOrTimeLimitOfTheServerFailsEveryRowButTheProgramsOwnCancelDoesNot)
{
    const struct {
        const char* state;
        bool serverState;
    } cases[] = {
        {"55P03", true},  // PostgreSQL: lock not available (lock_timeout)
        {"57014", true},  // PostgreSQL: statement_timeout; DB2 SQL0952N: an interrupt or a time limit
        {"40P01", true},  // PostgreSQL: deadlock
        {"40001", true},  // PostgreSQL: serialization failure; DB2 SQL0911N: deadlock or lock time-out
        {"57033", true},  // DB2 SQL0913N: deadlock or lock time-out, the statement rolled back
        {"HY008", false}, // the program's own cancel (a user's Stop)
        {"55000", false}, // PostgreSQL: an object in the wrong state, the statement's own
        {"57P01", false}, // the server ended the session: the transaction is lost instead
        {"23505", false}, // a duplicate key: the row's own
        {"22001", false}, // a value too long
        {"", false},
    };
    for (const auto& c : cases) {
        const Exception error = odbc::Error({QStringLiteral("message"), QString::fromLatin1(c.state)}, "context");
        EXPECT_EQ(IsServerStateFailure(error), c.serverState) << c.state;
        EXPECT_FALSE(IsServerOutOfResource(error)) << c.state;
        EXPECT_EQ(FailsEveryRow(Exception::Rewrapped(error, QStringLiteral("INSERT ..."))), c.serverState) << c.state;
    }
    EXPECT_EQ(odbc::CancelledState, QStringLiteral("HY008"));
}

// A cancel can clear the driver's message when it reaches the statement
// just as its call returns: the failure still says that it was cancelled.
TEST(OdbcErrorTest, ACancelledStatementWithoutADriverMessageSaysItWasCancelled)
{
    const Exception cancelled = odbc::Error(odbc::StatementDiagnostics(SQL_NULL_HANDLE, true), "context");
    EXPECT_EQ(cancelled.SqlState(), odbc::CancelledState);
    EXPECT_TRUE(cancelled.Message().contains(QStringLiteral("cancel"))) << cancelled.Message().toStdString();
    EXPECT_EQ(odbc::Error(odbc::StatementDiagnostics(SQL_NULL_HANDLE, false), "context").Message(), "context");
}

} // namespace
