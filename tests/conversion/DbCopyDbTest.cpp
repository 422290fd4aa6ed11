// Copies from a table of the source database into a table of the target
// database through the conversion engine with the DB2 reader and the
// database writer, compared afterwards in SQL on both sides.
#include "app/sides/UDBTableStruct.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/io/UBadFileCreator.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/readwrite/UDBReader.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "CommitCutProxy.h"
#include "ConvertTestKit.h"
#include "DbCopyKit.h"
#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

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
        target = &sides->Target->GetConnection();
    }
    void TearDown() override
    {
        for (const QString& table : targetTables)
            ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        for (const QString& table : sourceTables)
            ExecSql(QStringLiteral("drop table if exists ") + table);
        DbTest::TearDown();
    }

    void ExecTarget(const QString& sql)
    {
        TUniQuery query(target);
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
        query.SetSQL(
            QStringLiteral("select left(t::text, 120) || ' #' || md5(t::text) from \"%1\" t order by 1").arg(table));
        QStringList rows;
        for (query.Open(); !query.Eof(); query.Next())
            rows << query.Fields(0).AsString();
        return rows;
    }
    QStringList SourceRows(const QString& table) { return Rows(Db(), table); }
    QStringList TargetRows(const QString& table) { return Rows(*target, table + QStringLiteral("_COPY")); }

    // A copy of the table into its target with the load type; date and time
    // columns with the date format (empty: none).
    QString Copy(const QString& table, const QString& loadType, const QString& updateKey = QString(),
                 const QString& dateFormat = TTableStruct::AutoDetectDateFormat)
    {
        NewRun(table, table + QStringLiteral("_COPY"));
        dest->SetLoadType(loadType);
        dest->SetUpdateKey(updateKey);
        db_copy::SetDateFormat(*dest, dateFormat);
        return run->Run();
    }
    // The table source, the destination and the run of a copy, not yet run.
    void NewRun(const QString& table, const QString& targetTable)
    {
        run.reset(); // it refers to the options of the copy before
        source = std::make_unique<TTableSourceOptions>();
        source->SetSchemaName(QStringLiteral("LVX"));
        source->SetTableName(table);
        dest = db_copy::NewTableDest(QStringLiteral("LVX"), targetTable);
        db_copy::SetQueueRows(*dest, queueRows);
        run = std::make_unique<db_copy::TCopyRun>(*source, *dest);
        run->converter.ProcessMessages = afterRecord;
    }

    // All that a copy leaves behind, to hold the rows written in blocks
    // against the same copy row by row.
    struct TOutcome {
        QString Error;
        QStringList Target;
        QByteArray BadFile;
        int ErrorCount = 0;
        int ConvertedRows = 0;
        int TotalRows = 0;
        QString Message;
        // The status events but the one after each record.
        QStringList Events;
        // Every log line, without its time.
        QStringList Log;
    };
    TOutcome CopyOutcome(const QString& table, bool queueRows, int errorsToAllow)
    {
        ExecTarget(QStringLiteral("truncate table \"%1_COPY\"").arg(table));
        const QString badFile = GetTableBadFileName(table);
        TakeKeptBadFile(badFile);
        this->queueRows = queueRows;
        NewRun(table, table + QStringLiteral("_COPY"));
        run->misc.ErrorsToAllow = errorsToAllow;
        convert_test::TRecordingOutputer outputer;
        outputer.Bind(&run->Status());
        TMemoryLogAppender log;
        TLog::GetGlobalLogger()->AddAppender(&log);
        TOutcome outcome;
        outcome.Error = run->Run();
        TLog::GetGlobalLogger()->RemoveAppender(&log);
        outcome.Target = TargetRows(table);
        // The file's name holds the time it was made; the reader's name
        // stands in for it, so two copies compare.
        const QString kept = KeptBadFiles(badFile).value(0);
        const auto named = [&](QString text) { return kept.isEmpty() ? text : text.replace(kept, badFile); };
        outcome.BadFile = TakeKeptBadFile(badFile);
        outcome.ErrorCount = run->Status().ErrorCount;
        outcome.ConvertedRows = run->Status().ConvertedRows;
        outcome.TotalRows = run->Status().TotalRows;
        outcome.Message = run->Status().Message;
        for (const QString& event : outputer.Events)
            if (!event.startsWith(QStringLiteral("Record ")))
                outcome.Events << named(event);
        for (const QString& line : log.Lines)
            outcome.Log << named(line.mid(line.indexOf(u'\t') + 1));
        // The copy took the path asked for.
        EXPECT_EQ(dest->DBWriter()->RowsStatementsRun() > 0, queueRows);
        return outcome;
    }
    static void ExpectSame(const TOutcome& blocks, const TOutcome& rows, const std::string& what)
    {
        EXPECT_EQ(blocks.Error, rows.Error) << what;
        EXPECT_EQ(blocks.Target, rows.Target) << what;
        EXPECT_EQ(blocks.BadFile, rows.BadFile) << what;
        EXPECT_EQ(blocks.ErrorCount, rows.ErrorCount) << what;
        EXPECT_EQ(blocks.ConvertedRows, rows.ConvertedRows) << what;
        EXPECT_EQ(blocks.TotalRows, rows.TotalRows) << what;
        EXPECT_EQ(blocks.Message, rows.Message) << what;
        EXPECT_EQ(blocks.Events, rows.Events) << what;
        EXPECT_EQ(blocks.Log, rows.Log) << what;
    }

    QString TargetPid() { return FirstColumnOf(*target, QStringLiteral("select pg_backend_pid()")).value(0); }
    static QStringList FirstColumnOf(TUniConnection& connection, const QString& sql)
    {
        TUniQuery query(&connection);
        query.SetSQL(sql);
        QStringList values;
        for (query.Open(); !query.Eof(); query.Next())
            values << query.Fields(0).AsString();
        return values;
    }
    // The rows of the target table as another session sees them.
    int CommittedTargetRows(const QString& table)
    {
        auto other = ConnectTestDatabase(TestSide::Target);
        return FirstColumnOf(*other, QStringLiteral("select count(*) from \"%1_COPY\"").arg(table)).value(0).toInt();
    }
    // Whether another session can take the target table at once: no
    // transaction of the copy holds it any more.
    static bool TargetTableIsFree(const QString& table)
    {
        return TableIsFree(TestSide::Target, table + QStringLiteral("_COPY"));
    }
    // The same for the source table the copy reads.
    static bool TableIsFree(TestSide side, const QString& table)
    {
        auto other = ConnectTestDatabase(side);
        other->StartTransaction();
        const QString error = ErrorOf([&] {
            TUniQuery lock(other.get());
            lock.SetSQL(QStringLiteral("lock table \"%1\" in access exclusive mode nowait").arg(table));
            lock.Execute();
        });
        other->Rollback();
        return error == u"(no error)";
    }
    // A target connection that the test had ended on the server comes back
    // for the clean-up.
    void ReconnectTarget()
    {
        ErrorOf([&] { target->Disconnect(); });
        target->Connect();
    }
    // The target side connected through a proxy at the port, or (0) at the
    // data source's own address again.
    void ConnectTargetThrough(int proxyPort)
    {
        ErrorOf([&] { target->Disconnect(); });
        target->SetServer(proxyPort ? QStringLiteral("127.0.0.1") : QString());
        target->SetPort(proxyPort);
        target->Connect();
    }

    // Both sides: the table source reads the source, the table destination
    // writes to the target.
    std::unique_ptr<TestDatabaseSides> sides;
    TUniConnection* target = nullptr; // the target side's
    QStringList targetTables;         // names whose inner quotes are doubled
    QStringList sourceTables;         // names as SQL writes them
    std::unique_ptr<TTableSourceOptions> source;
    std::unique_ptr<TTableDestOptions> dest;
    std::unique_ptr<db_copy::TCopyRun> run;
    // Called after every record of a copy.
    std::function<void()> afterRecord;
    // Rows written in blocks (multi-row statements) or one by one.
    bool queueRows = true;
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
    EXPECT_EQ(dest->DestTableStruct->DateFormats.Values(QStringLiteral("TS")),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6"));
    const QStringList rows = SourceRows(table);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(TargetRows(table), rows);
    EXPECT_EQ(KeptBadFiles(GetTableBadFileName(table)), QStringList());
}

TEST_F(DbCopyDbTest, TextsCopiedIntoBinaryColumnsKeepTheirOwnBytes)
{
    const QString table = CreateTables(QStringLiteral("TEXTBYTES"),
                                       QStringLiteral("\"ID\" integer primary key, \"VC\" varchar(20), \"CL\" clob"),
                                       QStringLiteral("\"ID\" integer primary key, \"VC\" blob, \"CL\" blob"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'CAFE', 'Grüße'), (2, 'not hex', '')").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Append")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    TUniQuery query(target);
    query.SetSQL(QStringLiteral("select \"ID\" || ':' || convert_from(\"VC\", 'UTF8') || ':' || convert_from(\"CL\", "
                                "'UTF8') from \"%1_COPY\" order by \"ID\"")
                     .arg(table));
    QStringList rows;
    for (query.Open(); !query.Eof(); query.Next())
        rows << query.Fields(0).AsString();
    EXPECT_EQ(rows, (QStringList{"1:CAFE:Grüße", "2:not hex:"}));
}

TEST_F(DbCopyDbTest, ADayWithoutLocalMidnightAndTheEndOfADayArriveUnchangedOrAreRefused)
{
    // Summer time began at midnight of 2018-11-04 there: that day has no
    // local 00:00. DB2 takes 24:00:00 as the end of a day.
    TimeZoneScope zone("America/Sao_Paulo");
    const QString table = CreateTables(QStringLiteral("AWKWARDDAYS"),
                                       QStringLiteral("\"ID\" integer primary key, \"DT\" date, \"TM\" time,"
                                                      " \"TS\" timestamp"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, '2018-11-04', '24:00:00', '2018-11-04 00:00:00'),"
                           " (2, '2018-11-03', '00:00:00', '2018-11-04 00:59:59.5')")
                .arg(table));

    // Bound as they are, the target takes every value.
    ASSERT_EQ(Copy(table, QStringLiteral("Append"), QString(), QString()), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    EXPECT_EQ(TargetRows(table), SourceRows(table));

    // Through the date function, a value may be refused with the
    // database's message, but a row never arrives changed.
    ExecTarget(QStringLiteral("delete from \"%1_COPY\"").arg(table));
    ASSERT_EQ(Copy(table, QStringLiteral("Append")), QString());
    const QStringList arrived = TargetRows(table);
    for (const QString& row : arrived)
        EXPECT_TRUE(SourceRows(table).contains(row)) << row.toStdString();
    EXPECT_EQ(run->Status().ErrorCount, SourceRows(table).size() - arrived.size());
}

TEST_F(DbCopyDbTest, ColumnsWhoseNamesDifferInCaseOnlyKeepTheirOwnDateFormats)
{
    const QString table = CreateTables(QStringLiteral("CASENAMES"),
                                       QStringLiteral("\"ID\" integer primary key, \"d\" date, \"D\" timestamp"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, '2024-02-29', '2024-03-01 10:11:12.5')").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Append")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    EXPECT_EQ(TargetRows(table), SourceRows(table));
}

TEST_F(DbCopyDbTest, NamesThatBeginAndEndWithQuotesAreReadAndWrittenAsThemselves)
{
    // DB2 names may hold double quotes: "T" with its quotes is another
    // table than T, and "C" another column than C.
    const auto inner = [](QString name) { return name.replace(u'"', QStringLiteral("\"\"")); };
    const QString columns = QStringLiteral("\"ID\" integer primary key, \"C\" integer, \"\"\"C\"\"\" integer");
    const QString plain = CreateTables(QStringLiteral("QUOTED"), columns);
    const QString quoted = u'"' + plain + u'"';
    const QString quotedTarget = u'"' + plain + QStringLiteral("_COPY\"");
    sourceTables << u'"' + inner(quoted) + u'"';
    targetTables << inner(quotedTarget);
    ExecSql(QStringLiteral("create table %1 (%2)").arg(sourceTables.last(), columns));
    ExecTarget(QStringLiteral("create table \"%1\" (%2)").arg(targetTables.last(), columns));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 10, 100)").arg(plain));
    ExecSql(QStringLiteral("insert into %1 values (2, 20, 30)").arg(sourceTables.last()));

    NewRun(quoted, quotedTarget);
    EXPECT_EQ(run->Run(), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    EXPECT_EQ(Rows(*target, inner(quotedTarget)), SourceRows(inner(quoted)));
    EXPECT_EQ(Rows(*target, inner(quotedTarget)).size(), 1);
    EXPECT_TRUE(TargetRows(plain).isEmpty());
}

TEST_F(DbCopyDbTest, ARowsSelectionSkipsNoMoreThanItSaysAndNotPastTheTablesEnd)
{
    const QString table = CreateTables(QStringLiteral("SKIP"), QStringLiteral("\"ID\" integer primary key"));
    ExecSql(QStringLiteral("insert into \"%1\" select generate_series(1, 10)").arg(table));
    struct TCase {
        int SkipRows;
        QString Error;
        int Copied;
    };
    const TCase cases[] = {
        {-3, QString(), 4},
        {8, QString(), 2},
        {10, QStringLiteral("Error: Skip rows (10) >= Total rows (10)"), 0},
    };
    for (const TCase& c : cases) {
        ExecTarget(QStringLiteral("delete from \"%1_COPY\"").arg(table));
        NewRun(table, table + QStringLiteral("_COPY"));
        run->rows.LoadRowsType = QStringLiteral("part");
        run->rows.LoadRows = 4;
        run->rows.SkipRows = c.SkipRows;
        EXPECT_EQ(run->Run(), c.Error) << c.SkipRows;
        EXPECT_EQ(TargetRows(table).size(), c.Copied) << c.SkipRows;
        if (c.Error.isEmpty()) {
            EXPECT_EQ(run->Status().ConvertedRows, c.Copied) << c.SkipRows;
        }
    }
}

TEST_F(DbCopyDbTest, ReplaceLeavesExactlyTheSourceRows)
{
    const QString table =
        CreateTables(QStringLiteral("REPLACE"), QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (2, 'b'), (20, 't'), (30, null)").arg(table));
    ExecTarget(
        QStringLiteral("insert into \"%1_COPY\" select g, 'old ' || g from generate_series(1, 10) g").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Replace")), QString());
    EXPECT_EQ(TargetRows(table), SourceRows(table));
}

TEST_F(DbCopyDbTest, UpdateChangesTheRowsOfTheKeyAndNothingElse)
{
    const QString table =
        CreateTables(QStringLiteral("UPDATE"), QStringLiteral("\"ID\" integer primary key,"
                                                              " \"NAME\" varchar(20), \"AMOUNT\" decimal(15,2)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (2, 'two', 2.5), (4, 'four', null), (6, 'six', 6)").arg(table));
    ExecTarget(
        QStringLiteral("insert into \"%1_COPY\" select g, 'old ' || g, g from generate_series(1, 5) g").arg(table));

    EXPECT_EQ(Copy(table, QStringLiteral("Update"), QStringLiteral("ID")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    // ID 6 has no row to update: it is neither written nor rejected.
    EXPECT_EQ(run->Status().ConvertedRows, 2);
    EXPECT_EQ(run->Status().UnmatchedRows, 1);
    EXPECT_EQ(run->Status().TotalRows, 3);
    TUniQuery rows(target);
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
    EXPECT_EQ(TakeKeptBadFile(GetTableBadFileName(table)),
              QByteArray("\xEF\xBB\xBF\"3\",\"500\"\r\n\"7\",\"500\"\r\n"));

    // Committed: another connection sees every other row.
    auto other = ConnectTestDatabase(TestSide::Target);
    EXPECT_EQ(Rows(*other, table + QStringLiteral("_COPY")).size(), 8);
    EXPECT_FALSE(target->InTransaction());
}

// Rows refused for their key: their NULL, empty and "NULL" texts reach the
// rejected-row file and the log each as itself, in blocks as row by row.
TEST_F(DbCopyDbTest, ARefusedNullAndARefusedEmptyTextStayApartInTheRejectedRowFileAndTheLog)
{
    const QString table = CreateTables(QStringLiteral("NULLTEXT"), QStringLiteral("\"ID\" integer, \"T\" varchar(20)"),
                                       QStringLiteral("\"ID\" integer check (\"ID\" = 1), \"T\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'a'), (2, null), (3, ''), (4, 'NULL')").arg(table));
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "in blocks" : "row by row");
        const TOutcome outcome = CopyOutcome(table, blocks, 0);
        EXPECT_EQ(outcome.ErrorCount, 3);
        EXPECT_EQ(outcome.BadFile, QByteArray("\xEF\xBB\xBF\"2\",\r\n\"3\",\"\"\r\n\"4\",\"NULL\"\r\n"));
        // What the status reports, and the run log writes.
        const QString log = outcome.Events.join(u'\n');
        for (const char* value : {"Col: 1  Value: NULL  Length: 0\r\n", "Col: 1  Value:   Length: 0\r\n",
                                  "Col: 1  Value: NULL  Length: 4\r\n"})
            EXPECT_TRUE(log.contains(QString::fromLatin1(value))) << value << "\n" << log.toStdString();
    }
}

TEST_F(DbCopyDbTest, RowsWrittenInBlocksEndExactlyAsRowByRow)
{
    // 2600 rows: blocks of 1000, 1000 and 600. Refused rows at the edges of
    // the blocks, side by side and scattered (every 211th), two values the
    // writer cannot bind (500 and 1998: the rows before them are written
    // first), a duplicate key, and date values of refused rows among the
    // first twenty, which the writer logs.
    const QString table =
        CreateTables(QStringLiteral("BLOCKS"), QStringLiteral("\"ID\" integer, \"N\" varchar(20), \"D\" date"),
                     QStringLiteral("\"ID\" integer primary key, \"N\" integer check (\"N\" < 1000000), \"D\" date"));
    ExecSql(QStringLiteral("insert into \"%1\" select g, case when g in (500, 1998) then 'bad'"
                           " when g in (1, 7, 999, 1000, 1001, 1500, 1501, 1502, 2000, 2001, 2599, 2600)"
                           " or g % 211 = 0 then '5000000' else g::text end,"
                           " date '2024-01-01' + g from generate_series(1, 2600) g")
                .arg(table));
    ExecSql(QStringLiteral("insert into \"%1\" values (1300, '1', '2024-01-01')").arg(table));

    // Failures in row order: 1 7 211 422 500 633 844 999 1000 | 1001 1055 ...
    // 2599 2600 and the duplicate of 1300 in its place after 2600 (27).
    struct TCase {
        int ErrorsToAllow;
        int ErrorCount;
        const char* What;
    };
    const TCase cases[] = {
        {0, 27, "no limit"},
        {5, 6, "the limit inside the first block (row 633)"},
        {4, 5, "the limit at a value that cannot be bound (row 500)"},
        {8, 9, "the limit at the row before a block's last (row 1000)"},
        // Row 500 never reached the writer: the first commit is after row 1001.
        {9, 10, "the limit at the last row of a block (row 1001)"},
        {26, 27, "the limit at the last row of all"},
    };
    for (const TCase& c : cases) {
        const TOutcome rows = CopyOutcome(table, false, c.ErrorsToAllow);
        const TOutcome blocks = CopyOutcome(table, true, c.ErrorsToAllow);
        EXPECT_EQ(rows.ErrorCount, c.ErrorCount) << c.What;
        ExpectSame(blocks, rows, c.What);
    }
    // What the comparison rests on: rejected rows with their date logs, the
    // limit's message only where a record followed.
    const TOutcome all = CopyOutcome(table, true, 0);
    EXPECT_EQ(all.Target.size(), 2601 - 27);
    EXPECT_EQ(all.Log.filter(QStringLiteral("In TUniDBWriter.Write, All Date: D=>\"2024-01-02\"    ")).size(), 1);
    EXPECT_TRUE(all.BadFile.contains("\"2600\",\"5000000\","));
    EXPECT_TRUE(all.BadFile.endsWith("\"1300\",\"1\",\"2024-01-01\"\r\n"));
    EXPECT_EQ(CopyOutcome(table, true, 5).Message, QStringLiteral("Maxinum error count (5) exceeded. "));
    EXPECT_EQ(CopyOutcome(table, true, 26).Message, QString());
}

TEST_F(DbCopyDbTest, RunsAndDenseStretchesOfRefusedRowsEndAsRowByRow)
{
    // A run of 451 refused rows across a block edge, then a stretch where
    // every third row is refused, then clean rows again: the statements
    // shrink to single rows and grow back, and every row ends as row by row.
    const QString table = CreateTables(QStringLiteral("DENSE"), QStringLiteral("\"ID\" integer, \"N\" integer"),
                                       QStringLiteral("\"ID\" integer, \"N\" integer check (\"N\" < 1000000)"));
    ExecSql(QStringLiteral("insert into \"%1\" select g, case when g between 800 and 1250"
                           " or (g between 1700 and 2300 and g % 3 = 0) then 5000000 else g end"
                           " from generate_series(1, 3200) g")
                .arg(table));
    const TOutcome rows = CopyOutcome(table, false, 0);
    const TOutcome blocks = CopyOutcome(table, true, 0);
    EXPECT_EQ(rows.ErrorCount, 451 + 200);
    ExpectSame(blocks, rows, "runs and dense stretches");
    // The limit inside the dense stretch: the rows before its row only.
    ExpectSame(CopyOutcome(table, true, 500), CopyOutcome(table, false, 500), "limit in the dense stretch");
}

TEST_F(DbCopyDbTest, AWideTableGoesInStatementsWithinTheMarkerLimit)
{
    // 40 columns: 175 rows a statement at most (7000 markers through
    // psqlODBC), so the first thousand rows take six statements and the
    // last 200 two more.
    QStringList columns;
    QStringList values;
    for (int i = 1; i <= 40; ++i) {
        columns << QStringLiteral("\"C%1\" integer").arg(i);
        values << QStringLiteral("g * %1").arg(i);
    }
    const QString table = CreateTables(QStringLiteral("WIDE"), columns.join(u','));
    ExecSql(
        QStringLiteral("insert into \"%1\" select %2 from generate_series(1, 1200) g").arg(table, values.join(u',')));

    EXPECT_EQ(Copy(table, QStringLiteral("Append")), QString());
    EXPECT_EQ(run->Status().ErrorCount, 0);
    EXPECT_EQ(dest->DBWriter()->RowsStatementsRun(), 8);
    EXPECT_EQ(TargetRows(table), SourceRows(table));
}

TEST_F(DbCopyDbTest, ACommitThatFailsLosesItsBlockAsRowByRow)
{
    // The duplicate key is found only when the first 1000 rows commit.
    const QString table =
        CreateTables(QStringLiteral("LATECHECK"), QStringLiteral("\"ID\" integer, \"N\" integer"),
                     QStringLiteral("\"ID\" integer unique deferrable initially deferred, \"N\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select case when g = 5 then 3 else g end, g"
                           " from generate_series(1, 1500) g")
                .arg(table));
    const TOutcome rows = CopyOutcome(table, false, 0);
    const TOutcome blocks = CopyOutcome(table, true, 0);
    ExpectSame(blocks, rows, "failing commit");
    // The block is lost with its transaction and the item ends there: no row
    // is rejected for it and none is written after it in autocommit.
    EXPECT_TRUE(rows.Error.startsWith(QStringLiteral("The transaction was lost;"))) << rows.Error.toStdString();
    EXPECT_EQ(rows.ErrorCount, 0);
    EXPECT_EQ(rows.ConvertedRows, 0);
    EXPECT_EQ(rows.Target.size(), 0);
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
    TUniQuery rows(target);
    rows.SetSQL(QStringLiteral("select concat_ws('|', \"ID\", \"NAME\", \"AMOUNT\", \"DUE\", left(\"NOTE\", 8),"
                               " length(\"NOTE\")) from \"%1_COPY\" order by \"ID\"")
                    .arg(table));
    QStringList texts;
    for (rows.Open(); !rows.Eof(); rows.Next())
        texts << rows.Fields(0).AsString();
    EXPECT_EQ(texts, (QStringList{"1|one new|1.50|2024-02-29|note 1|6", "2|old two|2.00|2000-01-01|old|3",
                                  "3|three|3.25|2024-03-02|xxxxxxxx|40000", "4|four|4.00|2000-01-01|old|3", "5"}));
    // The text too long for its column is refused as a row, as Append refuses it.
    const QByteArray badFile = TakeKeptBadFile(GetTableBadFileName(table));
    EXPECT_TRUE(badFile.startsWith(QByteArray("\xEF\xBB\xBF\"2\",\"eleven long\","))) << badFile.toStdString();
    EXPECT_EQ(badFile.count("\r\n"), 1);
}

TEST_F(DbCopyDbTest, WithoutAnUpdateKeyAnUpdateFailsBeforeItsFirstRow)
{
    const QString table = CreateTables(QStringLiteral("NOKEY"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'new')").arg(table));
    ExecTarget(QStringLiteral("insert into \"%1_COPY\" values (1, 'old'), (2, 'old')").arg(table));
    const QString error = Copy(table, QStringLiteral("Update"));
    EXPECT_EQ(error, QStringLiteral("Please check Update Key: no update key is set for the load type Update."));
    TUniQuery names(target);
    names.SetSQL(QStringLiteral("select string_agg(\"NAME\", ',') from \"%1_COPY\"").arg(table));
    names.Open();
    EXPECT_EQ(names.Fields(0).AsString(), QStringLiteral("old,old"));
}

// ---- Faults on the way: only committed rows are counted ---------------------

TEST_F(DbCopyDbTest, ATargetConnectionEndedMidCopyFailsTheItemAtOnceWithOnlyTheCommittedRowsCounted)
{
    const QString table = CreateTables(QStringLiteral("KILLED"), QStringLiteral("\"ID\" integer primary key"));
    ExecSql(QStringLiteral("insert into \"%1\" select g from generate_series(1, 3000) g").arg(table));
    // The connection ends once the second commit is in: at once row by row,
    // while the next block is read in blocks (a block is committed when
    // the writer is done with it). Row by row the next row finds the loss;
    // in blocks the next block does, when it is awaited after the last record.
    auto other = ConnectTestDatabase(TestSide::Target);
    for (const auto& [blocks, lastRecordRun] : {std::pair{false, 2000}, std::pair{true, 3000}}) {
        SCOPED_TRACE(blocks ? "in blocks" : "row by row");
        queueRows = blocks;
        ExecTarget(QStringLiteral("truncate table \"%1_COPY\"").arg(table));
        const QString pid = TargetPid();
        const QString count = QStringLiteral("select count(*) from \"%1_COPY\"").arg(table);
        int recordsRun = 0;
        bool ended = false;
        afterRecord = [&] {
            if (++recordsRun >= 2000 && !ended && FirstColumnOf(*other, count).value(0) == u"2000") {
                ExecSql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
                ended = true;
            }
        };

        const QString error = Copy(table, QStringLiteral("Append"));
        ReconnectTarget();
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("The transaction was lost; no row since the last commit was written.")))
            << error.toStdString();
        // None of the rows since the last commit counted or rejected, no row tried after the loss.
        EXPECT_EQ(recordsRun, lastRecordRun);
        EXPECT_EQ(run->Status().ErrorCount, 0);
        EXPECT_EQ(run->Status().ConvertedRows, 2000);
        EXPECT_EQ(run->converter.CommittedRows(), 2000);
        EXPECT_EQ(CommittedTargetRows(table), 2000);
        EXPECT_EQ(KeptBadFiles(GetTableBadFileName(table)), QStringList());
    }
}

TEST_F(DbCopyDbTest, AConstraintThatFailsAtCommitLosesItsBlockAndFailsTheItemWithTheCommittedRows)
{
    struct Case {
        int duplicateRow; // a second ID 1, found only when its block commits
        int committed;
        const char* error;
    };
    const Case cases[] = {
        {1500, 1000, "The transaction was lost; no row since the last commit was written."},
        {2300, 2000, "DataWriter.AfterWork failed, the rows since the last commit were not written: "},
    };
    for (bool blocks : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, duplicate at %2")
                             .arg(blocks ? "in blocks" : "row by row")
                             .arg(c.duplicateRow)
                             .toStdString());
            queueRows = blocks;
            const QString table = CreateTables(QStringLiteral("DEFERRED"), QStringLiteral("\"ID\" integer"),
                                               QStringLiteral("\"ID\" integer unique deferrable initially deferred"));
            ExecSql(QStringLiteral("insert into \"%1\" select case when g = %2 then 1 else g end"
                                   " from generate_series(1, 2500) g")
                        .arg(table)
                        .arg(c.duplicateRow));

            const QString error = Copy(table, QStringLiteral("Append"));
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("duplicate key"))) << error.toStdString();
            EXPECT_EQ(run->Status().ConvertedRows, c.committed);
            EXPECT_EQ(run->converter.CommittedRows(), c.committed);
            EXPECT_EQ(CommittedTargetRows(table), c.committed);
            // The row that was being written when the commit ran is not rejected.
            EXPECT_EQ(run->Status().ErrorCount, 0);
            EXPECT_TRUE(run->Status().ErrorMessage.contains(QStringLiteral("duplicate key")))
                << run->Status().ErrorMessage.toStdString();
            EXPECT_EQ(KeptBadFiles(GetTableBadFileName(table)), QStringList());
            // Released at once: no transaction, no lock, not left in autocommit for more rows.
            EXPECT_FALSE(target->InTransaction());
            EXPECT_TRUE(TargetTableIsFree(table));
        }
    }
}

TEST_F(DbCopyDbTest, ARejectedRowFileThatCannotBeWrittenFailsTheItemNamingTheFile)
{
    const QString table = CreateTables(QStringLiteral("NOBADFILE"), QStringLiteral("\"ID\" integer, \"N\" integer"),
                                       QStringLiteral("\"ID\" integer, \"N\" integer check (\"N\" < 100)"));
    ExecSql(QStringLiteral("insert into \"%1\" select g, case when g = 1500 then 500 else 1 end"
                           " from generate_series(1, 2500) g")
                .arg(table));
    // A file where the documents folder should be, from the item's first
    // record on (the folder was there when the item started): it takes no
    // file.
    const QString badFile = GetTableBadFileName(table);
    const QString documents = GetProductDocumentsDir();
    std::optional<FolderBlocked> blocked;
    afterRecord = [&] {
        if (!blocked)
            blocked.emplace(documents);
    };
    const QRegularExpression failure(
        QStringLiteral("^Cannot write the bad file: Cannot create file \"%1_[-_0-9]+\\.csv\"\\. Not a directory$")
            .arg(QRegularExpression::escape(badFile.chopped(4))));

    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "in blocks" : "row by row");
        queueRows = blocks;
        blocked.reset();
        ExecTarget(QStringLiteral("truncate table \"%1_COPY\"").arg(table));
        const QString error = Copy(table, QStringLiteral("Append"));
        EXPECT_TRUE(failure.match(error).hasMatch()) << error.toStdString();
        EXPECT_EQ(run->converter.CommittedRows(), 1000);
        EXPECT_EQ(CommittedTargetRows(table), 1000);
        EXPECT_TRUE(TargetTableIsFree(table));
        EXPECT_FALSE(run->Status().ErrorMessage.contains(QStringLiteral("Please see the Bad File")));
        EXPECT_TRUE(run->Status().ErrorMessage.endsWith(error)) << run->Status().ErrorMessage.toStdString();
    }
    afterRecord = nullptr;
}

// Refused rows need a place: when the folder of the rejected-row files
// cannot be made or written when the item starts, the item fails saying so
// before its writer starts. A Replace deletes no row, a clean Append
// writes none; nothing is left open.
TEST_F(DbCopyDbTest, AnItemWhoseRefusedRowsWouldHaveNowhereToGoFailsBeforeItDeletesOrWritesARow)
{
    const QString table = CreateTables(QStringLiteral("NOWHERE"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select g from generate_series(1, 1500) g").arg(table));
    const QString documents = GetProductDocumentsDir();
    const FolderBlocked blocked(documents);
    for (const char* loadType : {"Replace", "Append"}) {
        SCOPED_TRACE(loadType);
        ExecTarget(QStringLiteral("truncate table \"%1_COPY\"").arg(table));
        ExecTarget(QStringLiteral("insert into \"%1_COPY\" values (-1), (-2)").arg(table));
        const QString error = Copy(table, QString::fromLatin1(loadType));
        EXPECT_EQ(error, QStringLiteral("Cannot write the bad file: Cannot create folder \"%1\". Not a directory")
                             .arg(QDir::cleanPath(documents)));
        EXPECT_EQ(FirstColumnOf(*target, QStringLiteral("select string_agg(\"ID\"::text, ',' order by \"ID\")"
                                                        " from \"%1_COPY\"")
                                             .arg(table)),
                  QStringList{"-2,-1"});
        EXPECT_EQ(run->converter.CommittedRows(), 0);
        EXPECT_FALSE(target->InTransaction());
        EXPECT_TRUE(TargetTableIsFree(table));
        EXPECT_TRUE(TableIsFree(TestSide::Source, table));
    }
}

TEST_F(DbCopyDbTest, ACommitWhoseConnectionBreaksBeforeItsAnswerFailsTheItemWithItsRowsInDoubt)
{
    const QString table = CreateTables(QStringLiteral("INDOUBT"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select g from generate_series(1, 2500) g").arg(table));
    struct Case {
        int cutAtCommit; // that commit reaches the server; its answer never comes back
        int committed;
        int inDoubt;
        const char* error;
    };
    const Case cases[] = {
        {2, 1000, 1000,
         "The connection was lost during a commit; whether the rows since the commit before were written is "
         "unknown.\r\n"},
        {3, 2000, 500, "DataWriter.AfterWork failed, the outcome of the last commit is unknown: "},
    };
    const auto reconnect = qScopeGuard([&] { ConnectTargetThrough(0); });
    for (bool blocks : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, cut at commit %2")
                             .arg(blocks ? "in blocks" : "row by row")
                             .arg(c.cutAtCommit)
                             .toStdString());
            queueRows = blocks;
            ExecTarget(QStringLiteral("truncate table \"%1_COPY\"").arg(table));
            CommitCutProxy proxy(TestDatabaseConfig::Get().Port, c.cutAtCommit);
            ConnectTargetThrough(proxy.Port());
            const QString error = Copy(table, QStringLiteral("Append"));
            ConnectTargetThrough(0);

            EXPECT_TRUE(proxy.HasCut());
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
            EXPECT_EQ(CommittedTargetRows(table), c.committed + c.inDoubt);
            // Certain are the rows of the commits before; those of the cut one may be in.
            EXPECT_EQ(run->Status().ConvertedRows, c.committed);
            EXPECT_EQ(run->converter.CommittedRows(), c.committed);
            EXPECT_EQ(run->converter.InDoubtRows(), c.inDoubt);
            EXPECT_EQ(run->Status().ErrorCount, 0);
            // The status carries why the item ended, for the output.
            EXPECT_TRUE(run->Status().ErrorMessage.contains(error.mid(QString::fromLatin1(c.error).size())))
                << run->Status().ErrorMessage.toStdString();
            EXPECT_EQ(KeptBadFiles(GetTableBadFileName(table)), QStringList());
        }
    }
}

TEST_F(DbCopyDbTest, ATargetTableDroppedMidCopyFailsTheItemAtOnceWithTheCommittedRows)
{
    const QString table = CreateTables(QStringLiteral("DROPPED"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select g from generate_series(1, 3000) g").arg(table));
    const QString targetTable = table + QStringLiteral("_COPY");
    // Row by row the drop waits for the transaction of rows 1001 to 2000;
    // in blocks the block of those rows is sent at row 2000, after the drop.
    for (const auto& [blocks, committed] : {std::pair{false, 2000}, std::pair{true, 1000}}) {
        SCOPED_TRACE(blocks ? "in blocks" : "row by row");
        queueRows = blocks;
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(targetTable));
        ExecTarget(QStringLiteral("create table \"%1\" (\"ID\" integer)").arg(targetTable));
        auto other = ConnectTestDatabase(TestSide::Target);
        const QString otherPid = FirstColumnOf(*other, QStringLiteral("select pg_backend_pid()")).value(0);
        std::thread dropper;
        std::atomic<bool> dropped{false};
        int recordsRun = 0;
        afterRecord = [&] {
            if (++recordsRun != 1500)
                return;
            // Another session drops the table as soon as no transaction of
            // the copy holds it; the copy goes on once the drop is done or waits.
            dropper = std::thread([&] {
                ErrorOf([&] {
                    TUniQuery drop(other.get());
                    drop.SetSQL(QStringLiteral("set lock_timeout = '60s'; drop table \"%1\"").arg(targetTable));
                    drop.Execute();
                });
                dropped = true;
            });
            auto watcher = ConnectTestDatabase(TestSide::Target);
            const QString waiting =
                QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and wait_event_type = 'Lock'")
                    .arg(otherPid);
            for (int i = 0; i < 1000 && !dropped && FirstColumnOf(*watcher, waiting).value(0) == u"0"; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };

        const QString error = Copy(table, QStringLiteral("Append"));
        if (dropper.joinable())
            dropper.join();
        EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
        EXPECT_EQ(run->Status().ErrorCount, 0);
        EXPECT_EQ(run->Status().ConvertedRows, committed);
        EXPECT_EQ(run->converter.CommittedRows(), committed);
        EXPECT_TRUE(run->Status().ErrorMessage.endsWith(error)) << run->Status().ErrorMessage.toStdString();
        EXPECT_EQ(KeptBadFiles(GetTableBadFileName(table)), QStringList());
        EXPECT_FALSE(target->InTransaction());
    }
    afterRecord = nullptr;
}

TEST_F(DbCopyDbTest, AFullDiskUnderTheRejectedRowFileKeepsWholeRecordsAndEndsBothSides)
{
    // Every row refused, about 160 bytes each in the file: 64 KB take some 400.
    const QString table = CreateTables(QStringLiteral("FULLDISK"), QStringLiteral("\"ID\" integer, \"T\" varchar(200)"),
                                       QStringLiteral("\"ID\" integer check (\"ID\" < 0), \"T\" varchar(200)"));
    ExecSql(QStringLiteral("insert into \"%1\" select g, repeat('x', 150) from generate_series(1, 2000) g").arg(table));
    const QString badFile = GetTableBadFileName(table);
    const QRegularExpression record(QStringLiteral("^\"[0-9]+\",\"x{150}\"$"));
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "in blocks" : "row by row");
        queueRows = blocks;
        TakeKeptBadFile(badFile);
        QString error;
        {
            const FileSizeLimit full(64 * 1024);
            error = Copy(table, QStringLiteral("Append"));
        }
        ASSERT_EQ(KeptBadFiles(badFile).size(), 1);
        EXPECT_EQ(error, QStringLiteral("Cannot write the bad file: Cannot write file \"%1\". %2")
                             .arg(KeptBadFiles(badFile)[0], QString::fromLocal8Bit(strerror(EFBIG))));
        // Whole records only: the one that did not fit is not in the file.
        const QByteArray bytes = TakeKeptBadFile(badFile);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QList<QByteArray> lines = bytes.mid(3).split('\n');
        lines.removeLast();
        EXPECT_EQ(lines.size(), run->Status().ErrorCount - 1);
        for (const QByteArray& line : lines)
            ASSERT_TRUE(record.match(QString::fromUtf8(line.chopped(1))).hasMatch()) << line.toStdString();
        // Both sides are done with: no transaction holds either table.
        EXPECT_TRUE(TableIsFree(TestSide::Source, table));
        EXPECT_TRUE(TargetTableIsFree(table));
        EXPECT_TRUE(run->Status().ErrorMessage.endsWith(error)) << run->Status().ErrorMessage.toStdString();
    }
}

} // namespace
