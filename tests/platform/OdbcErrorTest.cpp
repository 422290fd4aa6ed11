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

} // namespace
