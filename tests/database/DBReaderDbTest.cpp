// The database readers against the test database: values as texts, first
// rows, counts, script errors, large objects into files.
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "database/db2/UDB2Classes.h"
#include "database/readwrite/UBlobUnloadOptions.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBReader.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestUtil.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh table of three rows and a closed reader on it. Row 1 has ordinary values
// and an empty text, row 2 is NULL except for its ID, and row 3 has edge values such as an empty
// blob and a date before 1900. Tests open the reader themselves, after changing its settings.
class DBReaderDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would go on without a usable connection.
        if (HasFatalFailure())
            return;
        RegisterDB2Classes();
        IsoDateTimeTextEnabled = true;
        factory.SetConnection(&Db());
        table = CreateTable(QStringLiteral("READ"),
                            QStringLiteral("\"ID\" integer, \"VC\" varchar(10), \"CH\" char(5), \"BL\" blob,"
                                           " \"DT\" date, \"TS\" timestamp, \"DEC\" decimal(15,2)"));
        ExecSql(QStringLiteral("insert into \"%1\" values (1, '', 'ab', '\\x01ab', '2024-02-29',"
                               " '2024-01-02 10:11:12.05', 1.5), (2, null, null, null, null, null, null),"
                               " (3, 'c', 'c', '\\x', '1900-01-01', '1899-12-30 00:00:00', -0.5)")
                    .arg(table));
        reader = factory.NewDataReader();
        reader->SourceKind = QStringLiteral("Table");
        reader->SchemaName = QStringLiteral("LVX");
        reader->TableName = table;
        // The fixed order lets the tests address rows by position: rows[0] is ID 1.
        reader->Sql = QStringLiteral("select * from \"LVX\".\"%1\" order by \"ID\"").arg(table);
    }
    void TearDown() override
    {
        // The reader goes before the base clean-up, because its query works on the connection and
        // table that DbTest provides.
        reader.reset();
        DbTest::TearDown();
    }

    // Reads an open reader from its first row to its end and leaves it behind the last row. A
    // one-way result cannot go back, so a second call needs the reader opened again. With filtered
    // set, large objects may be written to files on the way.
    QList<QStringList> ReadAll(bool filtered = false)
    {
        QList<QStringList> rows;
        reader->GotoIndex(1);
        for (; reader->HasNext(); reader->Next()) {
            QStringList row;
            for (int i = 0; i < reader->GetColumnCount(); ++i)
                row << (filtered ? reader->FilteredValue(i) : reader->GetValue(i));
            rows << row;
        }
        return rows;
    }

    TDBConvertObjectFactory factory;
    QString table;
    std::unique_ptr<TUniDBReader> reader;
};

TEST_F(DBReaderDbTest, ValuesArriveAsTextsWithNullApartFromEmpty)
{
    EXPECT_EQ(reader->ClassName(), QStringLiteral("TDB2Reader"));
    reader->Open();
    EXPECT_EQ(reader->ColumnNames.Items(), (QStringList{"ID", "VC", "CH", "BL", "DT", "TS", "DEC"}));
    EXPECT_EQ(reader->GetRowCount(), 3);
    EXPECT_EQ(reader->GetRowIndex(), 1);
    EXPECT_TRUE(reader->Query().UniDirectional());
    EXPECT_EQ(reader->GetFetchRows(), 50);
    const QList<QStringList> rows = ReadAll();
    ASSERT_EQ(rows.size(), 3);
    // The column types shape the texts: char(5) pads 'ab' to five characters, the blob's bytes
    // become upper-case hex, .05 seconds gets six digits and decimal(15,2) turns 1.5 into 1.50.
    EXPECT_EQ(rows[0], (QStringList{"1", "", "ab   ", "01AB", "2024-02-29", "2024-01-02 10:11:12.050000", "1.50"}));
    // QString compares null and empty as equal, so the list comparison above cannot tell them
    // apart and isNull has to.
    EXPECT_FALSE(rows[0][1].isNull());
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(rows[1][i].isNull()) << i;
    EXPECT_EQ(rows[2], (QStringList{"3", "c", "c    ", "", "1900-01-01", "1899-12-30 00:00:00.000000", "-0.50"}));
    EXPECT_FALSE(rows[2][3].isNull());
    // One past the third row, which is where reading to the end leaves the index.
    EXPECT_EQ(reader->GetRowIndex(), 4);

    reader->Close();
    EXPECT_EQ(reader->GetColumnCount(), 0);
    EXPECT_EQ(reader->GetRowCount(), 0);
    // Opened again, it reads from the first row.
    reader->Open();
    EXPECT_EQ(ReadAll().size(), 3);
    EXPECT_EQ(ErrorOf([&] { reader->GotoIndex(1); }), QStringLiteral("Query is end"));
    reader->Close();
    EXPECT_EQ(ErrorOf([&] { reader->GotoIndex(1); }), QStringLiteral("Query is not active"));
}

TEST_F(DBReaderDbTest, FirstRowsOfATableButTheWholeQuery)
{
    // Kept aside because OpenFirst changes the reader's own Sql for a table.
    const QString sql = reader->Sql;
    reader->OpenFirst(2);
    EXPECT_EQ(reader->Sql, sql + QStringLiteral(" fetch first 2 rows only"));
    EXPECT_EQ(reader->GetRowCount(), 2);
    EXPECT_EQ(reader->GetColumnCount(), 7);
    reader->Close();

    reader->SourceKind = QStringLiteral("Query");
    reader->Sql = sql;
    reader->OpenFirst(2);
    EXPECT_EQ(reader->Sql, sql);
    EXPECT_EQ(reader->GetRowCount(), 3);
    EXPECT_EQ(ReadAll().size(), 3);

    // SQL that declares something is read with a result that can move back.
    EXPECT_TRUE(reader->Query().UniDirectional());
    reader->Close();
    // The word stands only inside a text literal, yet it is enough: the choice is made from the
    // statement's text, not from its meaning.
    reader->Sql = QStringLiteral("select 'DECLARE x' as \"D\"");
    reader->Open();
    EXPECT_FALSE(reader->Query().UniDirectional());
    EXPECT_EQ(ReadAll(), (QList<QStringList>{{"DECLARE x"}}));
}

TEST_F(DBReaderDbTest, ARowCountThatCannotBeTakenIsUnknownNotZero)
{
    // A statement that returns rows but cannot stand in a subquery.
    reader->SourceKind = QStringLiteral("Query");
    reader->Sql = QStringLiteral("show timezone");
    reader->Open();
    // -1 keeps an unknown count apart from an empty result, and the rows can still be read.
    EXPECT_EQ(reader->GetRowCount(), -1);
    EXPECT_EQ(ReadAll(), (QList<QStringList>{{"UTC"}}));

    TUniDBReader generic;
    generic.SetConnection(&Db());
    generic.Sql = reader->Sql;
    generic.Open();
    EXPECT_EQ(generic.GetRowCount(), -1);
}

// A query whose every run draws once from a sequence: opened for samples
// it runs once and is not counted; opened for a copy it runs for its rows
// and again for its count.
TEST_F(DBReaderDbTest, ASampleOpenRunsTheStatementOnceLeavingItsRowsUncounted)
{
    const QString runs = UniqueName(QStringLiteral("READRUNS"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(runs));
    // Runs on every way out of the test, including a failed assertion. It refers to the name
    // above, which must therefore be declared first.
    const auto dropSequence = qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence \"%1\"").arg(runs)); });
    // Reading last_value draws nothing from the sequence, so looking does not change the number.
    const auto ran = [&] { return FirstColumn(QStringLiteral("select last_value from \"%1\"").arg(runs)); };
    reader->SourceKind = QStringLiteral("Query");
    // The common table expression is evaluated once per run, so all three rows of a run carry the
    // same number.
    reader->Sql = QStringLiteral("with \"R\" as (select nextval('\"%1\"') as \"RUN\") select \"RUN\", \"ID\" from "
                                 "\"R\", \"LVX\".\"%2\" order by \"ID\"")
                      .arg(runs, table);
    reader->OpenForSample();
    EXPECT_EQ(reader->GetRowCount(), -1);
    EXPECT_EQ(reader->GetRowIndex(), 1);
    EXPECT_EQ(ReadAll(), (QList<QStringList>{{"1", "1"}, {"1", "2"}, {"1", "3"}}));
    reader->Close();
    EXPECT_EQ(ran(), QStringList{"1"});
    reader->Open();
    EXPECT_EQ(reader->GetRowCount(), 3);
    EXPECT_EQ(ReadAll(), (QList<QStringList>{{"2", "1"}, {"2", "2"}, {"2", "3"}}));
    reader->Close();
    // The rows carry 2, so the count drew 3.
    EXPECT_EQ(ran(), QStringList{"3"});
}

TEST_F(DBReaderDbTest, AFailingStatementIsLoggedToTheRunLogAndRaised)
{
    TMemoryLogAppender runLog;
    TLog::GetLogger(QStringLiteral("cmdline"))->AddAppender(&runLog);
    reader->Sql = QStringLiteral("select * from \"NO_SUCH_TABLE\"");
    const QString error = ErrorOf([&] { reader->Open(); });
    // The logger holds a pointer to the local appender. It is taken out before the assertion
    // below, which can leave the test early and destroy the appender.
    TLog::GetLogger(QStringLiteral("cmdline"))->RemoveAppender(&runLog);
    EXPECT_TRUE(error.contains(QStringLiteral("NO_SUCH_TABLE"))) << error.toStdString();
    ASSERT_EQ(runLog.Lines.size(), 1);
    EXPECT_TRUE(runLog.Lines[0].contains(QStringLiteral("[error]\tRun sql error: select * from \"NO_SUCH_TABLE\"\r\n")))
        << runLog.Lines[0].toStdString();
}

TEST_F(DBReaderDbTest, LargeObjectsGoToFilesOfTheirOwn)
{
    TestDir dir;
    TBlobUnloadOptions unload;
    unload.ToSeparateFile = true;
    unload.FolderRoot = dir.Path();
    // Two rows to a folder: row 1 falls into folder 0 and row 3 into folder 1. Numbers follow the
    // rows and not the files, so the third row's file is 00000003 although row 2 made none.
    unload.FolderFileCount = 2;
    reader->LobOptions = &unload;
    reader->Open();
    const QList<QStringList> rows = ReadAll(true);
    const QString first = dir.Path() + QStringLiteral("/00000000/00000001.BL.blob");
    EXPECT_EQ(rows[0][3], first);
    EXPECT_EQ(ReadFileBytes(first), QByteArray("\x01\xab", 2));
    EXPECT_TRUE(rows[1][3].isNull()); // NULL makes no file
    EXPECT_EQ(rows[2][3], dir.Path() + QStringLiteral("/00000001/00000003.BL.blob"));
    // An empty large object still gets a file, of no bytes, unlike NULL.
    EXPECT_EQ(ReadFileBytes(rows[2][3]), QByteArray());
    EXPECT_EQ(rows[0][1], QString()); // only large objects go to files

    // Read without the filter, the value stays hex; only the large object's
    // filtered text differs from it.
    reader->Open();
    EXPECT_EQ(reader->GetValue(3), QStringLiteral("01AB"));
    for (int column = 0; column < reader->GetColumnCount(); ++column)
        EXPECT_EQ(reader->FiltersValue(column), column == 3) << column;
    // The options are looked up at each call, so the change shows while the reader is still open.
    unload.ToSeparateFile = false;
    EXPECT_FALSE(reader->FiltersValue(3));
}

} // namespace
