// Reading a large table keeps memory flat: rows come from the server in
// blocks and a unidirectional query keeps only the current one.
#include "TestDatabase.h"

#include "platform/cli/UniQuery.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Resident memory of this process in kB.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class LargeResultDbTest : public DbTest {};

TEST_F(LargeResultDbTest, ReadingALargeTableKeepsMemoryFlat)
{
    const QString table = UniqueName(QStringLiteral("LARGE"));
    ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(table));
    // About 100 MB of row data: far more than the growth allowed below.
    const int rows = 400000;
    ExecSql(QStringLiteral("create table \"%1\" as select g as \"ID\", repeat('x', 240) || g as \"TEXT\""
                           " from generate_series(1, %2) g")
                .arg(table)
                .arg(rows));

    TUniQuery query(&Db());
    query.SetUniDirectional(true);
    query.SetFetchRows(500);
    query.SetSQL(QStringLiteral("select \"ID\", \"TEXT\" from \"%1\"").arg(table));
    query.Open();
    long afterFirstBlocks = 0;
    long maxResident = 0;
    int count = 0;
    qint64 sum = 0;
    for (; !query.Eof(); query.Next()) {
        ++count;
        sum += query.Fields(0).AsLargeInt();
        if (count == 5000)
            afterFirstBlocks = ResidentKb();
        if (count % 20000 == 0)
            maxResident = qMax(maxResident, ResidentKb());
    }
    ExecSql(QStringLiteral("drop table \"%1\"").arg(table));
    EXPECT_EQ(count, rows);
    EXPECT_EQ(sum, qint64(rows) * (rows + 1) / 2);
    EXPECT_LT(maxResident - afterFirstBlocks, 20 * 1024)
        << "resident memory grew from " << afterFirstBlocks << " kB to " << maxResident << " kB";
}

} // namespace
