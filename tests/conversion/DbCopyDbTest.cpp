// Copies from a table of the source database into a table of the target
// database through the conversion engine with the DB2 reader and the
// database writer, compared afterwards in SQL on both sides.
#include "app/UTableSourceOptions.h"
#include "conversion/UBadFileCreator.h"
#include "core/UBadFileUtil.h"
#include "core/ULog.h"
#include "core/UMemoryLogAppender.h"
#include "database/UDBReader.h"
#include "database/db2/UDB2Classes.h"

#include "DbCopyKit.h"
#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class DbCopyDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDB2Classes();
        IsoDateTimeTextEnabled = true;
        sides = std::make_unique<TestDatabaseSides>();
        target = ConnectTestDatabase(TestSide::Target);
        targetFactory.SetConnection(target.get());
    }
    void TearDown() override
    {
        for (const QString& table : targetTables)
            ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        DbTest::TearDown();
    }

    void ExecTarget(const QString& sql)
    {
        TUniQuery query(target.get());
        query.SetSQL(sql);
        query.Execute();
    }
    // The table on both sides (the target's columns may differ); the source
    // one is returned, the target one is its name + "_COPY".
    QString CreateTables(const QString& name, const QString& columns, const QString& targetColumns = QString())
    {
        const QString table = CreateTable(name, columns);
        targetTables << table + QStringLiteral("_COPY");
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(targetTables.last()));
        ExecTarget(QStringLiteral("create table \"%1\" (%2)")
                       .arg(targetTables.last(), targetColumns.isEmpty() ? columns : targetColumns));
        return table;
    }
    // Every row as PostgreSQL writes the row out (NULL apart from empty,
    // numbers with their scale, bytes in hex, every fraction digit), in key
    // order; long rows are cut to their first characters and their digest.
    static QStringList Rows(TUniConnection& connection, const QString& table)
    {
        TUniQuery query(&connection);
        query.SetSQL(QStringLiteral("select left(t::text, 120) || ' #' || md5(t::text) from \"%1\" t order by 1")
                         .arg(table));
        QStringList rows;
        for (query.Open(); !query.Eof(); query.Next())
            rows << query.Fields(0).AsString();
        return rows;
    }
    QStringList SourceRows(const QString& table) { return Rows(Db(), table); }
    QStringList TargetRows(const QString& table) { return Rows(*target, table + QStringLiteral("_COPY")); }

    // A copy of the table into its target with the load type.
    QString Copy(const QString& table, const QString& loadType, const QString& updateKey = QString())
    {
        source = std::make_unique<TTableSourceOptions>();
        source->SetSchemaName(QStringLiteral("LVX"));
        source->SetTableName(table);
        dest = std::make_unique<db_copy::TTableDestOptions>(targetFactory, QStringLiteral("LVX"),
                                                            table + QStringLiteral("_COPY"));
        dest->LoadType = loadType;
        dest->UpdateKey = updateKey;
        run = std::make_unique<db_copy::TCopyRun>(*source, *dest);
        return run->Run();
    }

    // The source side the table source reads.
    std::unique_ptr<TestDatabaseSides> sides;
    std::unique_ptr<TUniConnection> target;
    QStringList targetTables;
    TDBConvertObjectFactory targetFactory;
    std::unique_ptr<TTableSourceOptions> source;
    std::unique_ptr<db_copy::TTableDestOptions> dest;
    std::unique_ptr<db_copy::TCopyRun> run;
};

TEST_F(DbCopyDbTest, EveryCommonTypeArrivesAsItIsInTheSource)
{
    const QString table = CreateTables(
        QStringLiteral("TYPES"),
        QStringLiteral("\"ID\" integer not null primary key, \"SI\" smallint, \"I\" integer, \"BI\" bigint,"
                       " \"DEC\" decimal(31,6), \"R\" real, \"D\" double, \"CH\" char(10), \"VC\" varchar(100),"
                       " \"CL\" clob, \"BL\" blob, \"DT\" date, \"TM\" time, \"TS\" timestamp"));
    ExecSql(QStringLiteral(
                "insert into \"%1\" values"
                " (1, -32768, 2147483647, -9223372036854775808, -1234567890123456789012345.000050, 0.1,"
                "  1.0000000000000002, 'abc', 'Grüße 😀 ''quoted'' \"double\" ; : &',"
                "  repeat('line äöü €' || chr(13) || chr(10), 20000),"
                "  (select decode(string_agg(lpad(to_hex(b), 2, '0'), ''), 'hex') from generate_series(0, 255) b),"
                "  '2024-02-29', '23:59:58', '2024-01-02 10:11:12.050000'),"
                " (2, null, null, null, null, null, null, null, null, null, null, null, null, null),"
                " (3, 0, 0, 0, 0.000001, 0, 0, '', '', '', '', '1899-12-30', '00:00:00', '1900-01-01 00:00:00'),"
                " (4, 32767, -1, 9223372036854775807, 9999999999999999999999999.999999, -3.25, -2.5e-300,"
                "  '(null)', 'null', 'null', '\\x00ff', '0001-01-01', '12:00:01', '2024-12-31 23:59:59.000001')")
                .arg(table));

    TMemoryLogAppender log;
    TLog::GetGlobalLogger()->AddAppender(&log);
    EXPECT_EQ(Copy(table, QStringLiteral("Append")), QString());
    TLog::GetGlobalLogger()->RemoveAppender(&log);
    EXPECT_EQ(run->Status().ErrorCount, 0) << log.GetText().right(3000).toStdString();
    EXPECT_EQ(run->Status().ConvertedRows, 4);
    EXPECT_EQ(run->Status().TotalRows, 4);
    EXPECT_EQ(run->Status().SourceName, QStringLiteral("From Table: LVX.") + table);
    EXPECT_EQ(run->Status().DestName, QStringLiteral("To Table: \"LVX\".\"") + table + QStringLiteral("_COPY\""));
    // The wizard's "auto detect" date columns were read from the sample.
    EXPECT_EQ(dest->Struct.DateFormats.Values(QStringLiteral("TS")), QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6"));
    const QStringList rows = SourceRows(table);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(TargetRows(table), rows);
    EXPECT_FALSE(QFile::exists(GetTableBadFileName(table)));
}

TEST_F(DbCopyDbTest, ReplaceLeavesExactlyTheSourceRows)
{
    const QString table =
        CreateTables(QStringLiteral("REPLACE"), QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (2, 'b'), (20, 't'), (30, null)").arg(table));
    ExecTarget(QStringLiteral("insert into \"%1_COPY\" select g, 'old ' || g from generate_series(1, 10) g").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Replace")), QString());
    EXPECT_EQ(TargetRows(table), SourceRows(table));
}

TEST_F(DbCopyDbTest, UpdateChangesTheRowsOfTheKeyAndNothingElse)
{
    const QString table = CreateTables(QStringLiteral("UPDATE"), QStringLiteral("\"ID\" integer primary key,"
                                                                               " \"NAME\" varchar(20), \"AMOUNT\" decimal(15,2)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (2, 'two', 2.5), (4, 'four', null), (6, 'six', 6)").arg(table));
    ExecTarget(
        QStringLiteral("insert into \"%1_COPY\" select g, 'old ' || g, g from generate_series(1, 5) g").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Update"), QStringLiteral("ID")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    TUniQuery rows(target.get());
    rows.SetSQL(QStringLiteral("select t::text from \"%1_COPY\" t order by \"ID\"").arg(table));
    QStringList texts;
    for (rows.Open(); !rows.Eof(); rows.Next())
        texts << rows.Fields(0).AsString();
    EXPECT_EQ(texts, (QStringList{"(1,\"old 1\",1.00)", "(2,two,2.50)", "(3,\"old 3\",3.00)", "(4,four,)",
                                  "(5,\"old 5\",5.00)"}));
}

TEST_F(DbCopyDbTest, RowsTheTargetRefusesGoToTheRejectedRowFileAndTheOthersAreCommitted)
{
    const QString table = CreateTables(QStringLiteral("REFUSED"), QStringLiteral("\"ID\" integer, \"N\" integer"),
                                       QStringLiteral("\"ID\" integer primary key, \"N\" integer check (\"N\" < 100)"));
    ExecSql(QStringLiteral("insert into \"%1\" select g, case when g in (3, 7) then 500 else g end"
                           " from generate_series(1, 10) g")
                .arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Append")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 2);
    EXPECT_EQ(run->Status().ConvertedRows, 8);
    EXPECT_TRUE(run->Status().ErrorMessage.contains(QStringLiteral("Please see the Bad File: ")));
    const QString badFile = GetTableBadFileName(table);
    EXPECT_EQ(ReadFileBytes(badFile), QByteArray("\xEF\xBB\xBF\"3\",\"500\"\r\n\"7\",\"500\"\r\n"));
    QFile::remove(badFile);

    // Committed: another connection sees every other row.
    auto other = ConnectTestDatabase(TestSide::Target);
    EXPECT_EQ(Rows(*other, table + QStringLiteral("_COPY")).size(), 8);
    EXPECT_FALSE(target->InTransaction());
}

// The upsert's MERGE as DB2 takes it (typed markers, no keyword for a
// correlation name, plain SET targets) runs on the test database as well.
TEST_F(DbCopyDbTest, TheUpsertUpdatesMatchedRowsInsertsNewOnesAndRefusesWhatAnInsertRefuses)
{
    const QString table = CreateTables(
        QStringLiteral("UPSERT"),
        QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(40), \"AMOUNT\" decimal(10,2), \"DUE\" date,"
                       " \"NOTE\" clob"),
        QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(10), \"AMOUNT\" decimal(10,2), \"DUE\" date,"
                       " \"NOTE\" clob"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one new', 1.50, '2024-02-29', 'note 1'),"
                           " (2, 'eleven long', 2.00, '2024-03-01', 'note 2'),"
                           " (3, 'three', 3.25, '2024-03-02', repeat('x', 40000)),"
                           " (5, null, null, null, null)")
                .arg(table));
    ExecTarget(QStringLiteral("insert into \"%1_COPY\" values (1, 'old', 9.99, '2000-01-01', 'old'),"
                              " (2, 'old two', 2.00, '2000-01-01', 'old'), (4, 'four', 4.00, '2000-01-01', 'old')")
                   .arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Upsert"), QStringLiteral("ID")), QString());
    EXPECT_EQ(run->Status().ConvertedRows, 3);
    EXPECT_EQ(run->Status().ErrorCount, 1);
    TUniQuery rows(target.get());
    rows.SetSQL(QStringLiteral("select concat_ws('|', \"ID\", \"NAME\", \"AMOUNT\", \"DUE\", left(\"NOTE\", 8),"
                               " length(\"NOTE\")) from \"%1_COPY\" order by \"ID\"")
                    .arg(table));
    QStringList texts;
    for (rows.Open(); !rows.Eof(); rows.Next())
        texts << rows.Fields(0).AsString();
    EXPECT_EQ(texts, (QStringList{"1|one new|1.50|2024-02-29|note 1|6", "2|old two|2.00|2000-01-01|old|3",
                                  "3|three|3.25|2024-03-02|xxxxxxxx|40000", "4|four|4.00|2000-01-01|old|3", "5"}));
    // The text too long for its column is refused as a row, as Append refuses it.
    const QString badFile = GetTableBadFileName(table);
    EXPECT_TRUE(ReadFileBytes(badFile).startsWith(QByteArray("\xEF\xBB\xBF\"2\",\"eleven long\",")))
        << ReadFileBytes(badFile).toStdString();
    EXPECT_EQ(ReadFileBytes(badFile).count("\r\n"), 1);
    QFile::remove(badFile);
}

TEST_F(DbCopyDbTest, WithoutAnUpdateKeyAnUpdateFailsBeforeItsFirstRow)
{
    const QString table =
        CreateTables(QStringLiteral("NOKEY"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'new')").arg(table));
    ExecTarget(QStringLiteral("insert into \"%1_COPY\" values (1, 'old'), (2, 'old')").arg(table));
    const QString error = Copy(table, QStringLiteral("Update"));
    EXPECT_EQ(error, QStringLiteral("Please check Update Key: no update key is set for the load type Update."));
    TUniQuery names(target.get());
    names.SetSQL(QStringLiteral("select string_agg(\"NAME\", ',') from \"%1_COPY\"").arg(table));
    names.Open();
    EXPECT_EQ(names.Fields(0).AsString(), QStringLiteral("old,old"));
}

} // namespace
