// The database writer against the test database: how each value is bound,
// the statement errors, Replace, the commits of a long run.
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "database/db2/UDB2Classes.h"
#include "database/dictionary/UTableStruct.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBWriter.h"
#include "database/sql/USqlCreator.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "TableStructColumns.h"
#include "TestDatabase.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

class DBWriterDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDB2Classes();
        factory.SetConnection(&Db());
        writer = factory.NewDataWriter();
        table.SetDBType(QStringLiteral("DB2"));
        table.SchemaName = QStringLiteral("LVX");
        table.LoadType = QStringLiteral("Append");
        writer->SetTableStruct(&table);
    }

    // The written columns and their field types, read from source columns
    // of the same types.
    void Columns(const QList<QPair<QString, TFieldType>>& columns)
    {
        SetColumns(table, columns);
        SetColumns(source, columns);
        writer->InitBySourceTableStruct(source);
    }

    // Writes the rows (values by column) in one run.
    void WriteRows(const QList<QStringList>& rows)
    {
        writer->BeforeWork();
        for (const QStringList& row : rows) {
            writer->BeginRecord();
            for (int i = 0; i < row.size(); ++i)
                writer->SetValue(i, row[i]);
            writer->Write();
        }
        writer->AfterWork();
    }

    int Count(TUniConnection& connection, const QString& name)
    {
        TUniQuery query(&connection);
        query.SetSQL(QStringLiteral("select count(*) from \"%1\"").arg(name));
        query.Open();
        return query.Fields(0).AsInteger();
    }

    TDBConvertObjectFactory factory;
    TTableStruct table;
    TTableStruct source;
    std::unique_ptr<TUniDBWriter> writer;
};

TEST_F(DBWriterDbTest, ValuesAreBoundByTheColumnsFieldType)
{
    table.TableName =
        CreateTable(QStringLiteral("BIND"), QStringLiteral("\"ID\" integer primary key, \"I\" integer, \"BI\" bigint,"
                                                           " \"DEC\" decimal(31,6), \"F\" double, \"VC\" varchar(20),"
                                                           " \"DT\" date, \"TS\" timestamp, \"BY\" blob, \"BL\" blob"));
    table.NullIfs.Add(QStringLiteral("VC=NONE"));
    struct TCase {
        const char* Column;
        TFieldType Type;
        QString Value;
        QString Stored;                // the column as text; a null QString is NULL
        TFieldType Source = ftUnknown; // the source column's type when it differs
    };
    const TCase cases[] = {
        {"I", ftInteger, "(42)", "42"},
        {"I", ftInteger, " 7 ", "7"},
        {"I", ftInteger, "N/A", QString()},
        {"I", ftInteger, "--", QString()},
        {"I", ftInteger, "", QString()},
        {"BI", ftLargeint, "-9223372036854775808", "-9223372036854775808"},
        {"BI", ftLargeint, "9007199254740993", "9007199254740993"},
        {"DEC", ftBCD, "-1234567890123456789012345.000050", "-1234567890123456789012345.000050"},
        {"DEC", ftBCD, "(1,234.50)", "1234.500000"},
        {"DEC", ftBCD, "NA", QString()},
        {"F", ftFloat, "1.0000000000000002", "1.0000000000000002"},
        {"VC", ftWideString, "null", "null"},
        {"VC", ftWideString, "(null)", "(null)"},
        {"VC", ftWideString, "", ""},
        {"VC", ftWideString, QString(), QString()},
        {"VC", ftWideString, "none", QString()},
        {"DT", ftDate, "1900-01-01", "1900-01-01"},
        {"DT", ftDate, "1899-12-30", "1899-12-30"},
        {"DT", ftDate, "null", QString()},
        {"DT", ftDate, "", QString()},
        {"DT", ftDate, "0000-00-00 00:00:00.0", QString()},
        {"TS", ftTimeStamp, "2024-01-02 10:11:12.000001", "2024-01-02 10:11:12.000001"},
        {"BY", ftVarBytes, "01AB", "\\x01ab"},
        {"BL", ftBlob, "00FF", "\\x00ff"},
        {"BL", ftBlob, "", "\\x"},
        // Texts into binary columns are their own bytes, hex or not.
        {"BY", ftVarBytes, "CAFE", "\\x43414645", ftWideString},
        {"BY", ftVarBytes, "0G", "\\x3047", ftString},
        {"BL", ftBlob, "Grüße", "\\x4772c3bcc39f65", ftWideMemo},
    };
    int id = 0;
    for (const TCase& c : cases) {
        const QString column = QString::fromLatin1(c.Column);
        Columns({{"ID", ftInteger}, {column, c.Type}});
        if (c.Source != ftUnknown) {
            SetColumns(source, {{"ID", ftInteger}, {column, c.Source}});
            writer->InitBySourceTableStruct(source);
        }
        WriteRows({{QString::number(++id), c.Value}});
        const QStringList stored = FirstColumn(
            QStringLiteral("select \"%1\"::text from \"%2\" where \"ID\" = %3").arg(column, table.TableName).arg(id));
        ASSERT_EQ(stored.size(), 1) << c.Column;
        EXPECT_EQ(stored[0], c.Stored) << c.Column << " " << c.Value.toStdString();
        EXPECT_EQ(stored[0].isNull(), c.Stored.isNull()) << c.Column << " " << c.Value.toStdString();
    }
}

TEST_F(DBWriterDbTest, BindingAndStatementErrorsNameWhatFailed)
{
    table.TableName = CreateTable(QStringLiteral("ERRORS"), QStringLiteral("\"ID\" integer primary key, \"BY\" blob,"
                                                                           " \"DEC\" decimal(10,2)"));
    Columns({{"ID", ftInteger}, {"BY", ftVarBytes}, {"DEC", ftBCD}});
    writer->BeforeWork();
    EXPECT_EQ(ErrorOf([&] { writer->SetValue(0, QStringLiteral("abc")); }),
              QStringLiteral("Set value to field ID\r\n'abc' is not a valid integer value"));
    EXPECT_EQ(ErrorOf([&] { writer->SetValue(1, QStringLiteral("0G")); }),
              QStringLiteral("Set value to field BY\r\nThe value of a binary column must be hexadecimal digits, two "
                             "a byte."));
    EXPECT_EQ(ErrorOf([&] { writer->SetValue(2, QStringLiteral("1.2.3")); }),
              QStringLiteral("Set value to field DEC\r\n'1.2.3' is not a valid floating point value"));

    // A row the table refuses: its statement, a blank line, the database's message.
    for (const char* id : {"1", "1", "2"}) {
        writer->SetValue(0, QString::fromLatin1(id));
        writer->SetValue(1, QStringLiteral("01"));
        writer->SetValue(2, QStringLiteral("1.5"));
        const QString error = ErrorOf([&] { writer->Write(); });
        if (QByteArray(id) == "1" && error != u"(no error)") {
            EXPECT_TRUE(error.startsWith(QStringLiteral("insert into \"LVX\".\"%1\" (\"ID\",\"BY\",\"DEC\") \r\n"
                                                        "  values (:p_ID_0,:p_BY_0,:p_DEC_0) \r\n\r\n")
                                             .arg(table.TableName)))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("duplicate key"))) << error.toStdString();
        }
    }
    writer->AfterWork();
    // The rows around the failed one are kept.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table.TableName)),
              (QStringList{"1", "2"}));

    table.FieldNames.Clear();
    EXPECT_EQ(ErrorOf([&] { writer->BeforeWork(); }), QStringLiteral("FieldNames is not init."));
}

TEST_F(DBWriterDbTest, ReplaceChecksTheStatementBeforeItDeletesAndDeletesBeforeTheRows)
{
    table.TableName = CreateTable(QStringLiteral("REPLACE"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'a'), (2, 'b')").arg(table.TableName));
    auto other = ConnectTestDatabase();

    // A statement the table cannot take fails the item with the table whole.
    Columns({{"ID", ftInteger}, {"MISSING", ftString}});
    table.LoadType = QStringLiteral("Replace");
    const QString error = ErrorOf([&] { writer->BeforeWork(); });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("insert into \"LVX\".\"%1\" (\"ID\",\"MISSING\") \r\n").arg(table.TableName)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("MISSING"))) << error.toStdString();
    EXPECT_EQ(Count(*other, table.TableName), 2);

    // "replace" in any case: every row is gone, committed on its own, before
    // the first row of the run's transaction.
    Columns({{"ID", ftInteger}, {"NAME", ftString}});
    table.LoadType = QStringLiteral("REPLACE");
    writer->BeforeWork();
    EXPECT_EQ(Count(*other, table.TableName), 0);
    writer->SetValue(0, QStringLiteral("7"));
    writer->SetValue(1, QStringLiteral("x"));
    writer->Write();
    EXPECT_EQ(Count(*other, table.TableName), 0);
    writer->AfterWork();
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\"").arg(table.TableName)), QStringList{"x"});

    // Append deletes nothing.
    table.LoadType = QStringLiteral("Append");
    WriteRows({{"8", "y"}});
    EXPECT_EQ(Count(*other, table.TableName), 2);
}

// A writer of another kind that prepares in its own way.
class TOwnPrepareWriter : public TUniDBWriter {
    LVX_CLASS(TOwnPrepareWriter)
public:
    int Prepared = 0;

protected:
    void Prepare() override
    {
        ++Prepared;
        TUniDBWriter::Prepare();
    }
};

TEST_F(DBWriterDbTest, EveryLoadTypePreparesThroughTheWritersOwnPrepare)
{
    table.TableName =
        CreateTable(QStringLiteral("OWNPREP"), QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(10)"));
    Columns({{"ID", ftInteger}, {"NAME", ftString}});
    TOwnPrepareWriter own;
    own.SetConnection(&Db());
    own.SetTableStruct(&table);
    int id = 0;
    for (const char* loadType : {"Append", "Replace", "Update"}) {
        table.LoadType = QString::fromLatin1(loadType);
        table.UpdateKey = QStringLiteral("ID");
        own.Prepared = 0;
        own.BeforeWork();
        EXPECT_EQ(own.Prepared, 1) << loadType;
        own.SetValue(0, QString::number(++id));
        own.SetValue(1, QStringLiteral("x"));
        own.Write();
        own.AfterWork();
    }
    // Replace deleted the row that Append wrote; Update found no row 3.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\"").arg(table.TableName)), QStringList{"2"});
}

TEST_F(DBWriterDbTest, UpdateWithoutAUsableKeyUpdatesNothing)
{
    table.TableName = CreateTable(QStringLiteral("UPDATE"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'a'), (2, 'b')").arg(table.TableName));
    Columns({{"ID", ftInteger}, {"NAME", ftString}});
    table.LoadType = QStringLiteral("Update");
    table.UpdateKey = QStringLiteral("CODE");
    EXPECT_EQ(ErrorOf([&] { writer->BeforeWork(); }),
              QStringLiteral("Please check Update Key: CODE is not one of the written columns."));

    table.UpdateKey = QStringLiteral("id");
    WriteRows({{"2", "B"}, {"3", "C"}});
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" order by \"ID\"").arg(table.TableName)),
              (QStringList{"a", "B"}));
}

// " ID" and "ID" are two columns: Update and Upsert keyed on " ID" change
// the row of that " ID", both as the database writer runs them and as the
// statements of an SQL file (the same statement with literal values).
TEST_F(DBWriterDbTest, AnUpdateKeyWithABlankFindsRowsByItsOwnColumnNotItsTrimmedTwin)
{
    const struct {
        const char* loadType;
        bool sqlFile;
    } cases[] = {{"Update", false}, {"Update", true}, {"Upsert", false}, {"Upsert", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loadType) + (c.sqlFile ? " as SQL file" : " by the writer"));
        table.TableName = CreateTable(QStringLiteral("TWIN_KEY"),
                                      QStringLiteral("\" ID\" integer, \"ID\" integer, \"NAME\" varchar(10)"));
        ExecSql(QStringLiteral("insert into \"%1\" values (1, 2, 'a'), (2, 1, 'b')").arg(table.TableName));
        Columns({{" ID", ftInteger}, {"ID", ftInteger}, {"NAME", ftString}});
        table.LoadType = QString::fromLatin1(c.loadType);
        table.UpdateKey = QStringLiteral(" ID");
        const QStringList row = {"1", "1", "X"};
        if (c.sqlFile) {
            TSqlCreator creator;
            creator.SetTableStruct(&table);
            ExecSql(creator.ReplaceParamsWithValues(creator.GetSql(), row));
        } else {
            WriteRows({row});
        }
        // Keyed on "ID" it would have changed the row " ID" = 2 instead.
        EXPECT_EQ(FirstColumn(QStringLiteral("select \" ID\" || '|' || \"ID\" || '|' || \"NAME\" from \"%1\" "
                                             "order by \" ID\"")
                                  .arg(table.TableName)),
                  (QStringList{"1|1|X", "2|1|b"}));
    }
}

// A key typed in no column's case that two columns of the target ("ID" and
// "Id") equal without regard to case names neither: Update and Upsert fail
// naming both before a row is written, through the writer and as SQL-file
// text, also when only one of them is written. A key of exactly one
// column's name keys on that column; one that names an unwritten column
// exactly is not taken for a written one of another case.
TEST_F(DBWriterDbTest, AnUpdateKeyThatTwoColumnsMatchWithoutRegardToCaseFailsNamingBoth)
{
    const QString both = QStringLiteral("Please check Update Key: id is not one of the written columns; the columns "
                                        "\"ID\" and \"Id\" both match it without regard to case.");
    const QString unwritten = QStringLiteral("Please check Update Key: Id is not one of the written columns.");
    const QString before = QStringLiteral("1|2|a,2|1|b");
    const struct {
        const char* key;
        QStringList row; // ID, Id (when written) and NAME
        QString failure;
        QString rows; // "ID", "Id" and NAME of the rows after, ordered by "ID"
    } keys[] = {
        {"id", {"9", "1", "X"}, both, before},
        {"id", {"9", "X"}, both, before},
        {"Id", {"9", "X"}, unwritten, before},
        // Keyed on "ID" it would have found no row 9 (or inserted one).
        {"Id", {"9", "1", "X"}, QString(), QStringLiteral("1|2|a,9|1|X")},
        {"ID", {"2", "7", "X"}, QString(), QStringLiteral("1|2|a,2|7|X")},
    };
    for (const char* loadType : {"Update", "Upsert"}) {
        for (const bool sqlFile : {false, true}) {
            for (const auto& k : keys) {
                const bool idWritten = k.row.size() == 3;
                SCOPED_TRACE(std::string(loadType) + (sqlFile ? " as SQL file" : " by the writer") + ", key " + k.key +
                             (idWritten ? "" : ", Id not written"));
                table.TableName = CreateTable(QStringLiteral("ALIKE_KEY"),
                                              QStringLiteral("\"ID\" integer, \"Id\" integer, \"NAME\" varchar(10)"));
                ExecSql(QStringLiteral("insert into \"%1\" values (1, 2, 'a'), (2, 1, 'b')").arg(table.TableName));
                if (idWritten)
                    Columns({{"ID", ftInteger}, {"Id", ftInteger}, {"NAME", ftString}});
                else
                    Columns({{"ID", ftInteger}, {"NAME", ftString}});
                // The target's columns, as the destination's structure has them.
                table.AllFieldNames = TStringList{"ID", "Id", "NAME"};
                const QStringList row = k.row;
                table.LoadType = QString::fromLatin1(loadType);
                table.UpdateKey = QString::fromLatin1(k.key);
                const QString failure = ErrorOf([&] {
                    if (sqlFile) {
                        TSqlCreator creator;
                        creator.SetTableStruct(&table);
                        ExecSql(creator.ReplaceParamsWithValues(creator.GetSql(), row));
                    } else {
                        WriteRows({row});
                    }
                });
                EXPECT_EQ(failure, k.failure.isEmpty() ? QStringLiteral("(no error)") : k.failure);
                EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" || '|' || \"Id\" || '|' || \"NAME\" from \"%1\" "
                                                     "order by \"ID\"")
                                          .arg(table.TableName))
                              .join(u','),
                          k.rows);
            }
        }
    }
}

TEST_F(DBWriterDbTest, TwoThousandFiveHundredRowsCommitAtEveryThousandAndAtTheEnd)
{
    table.TableName = CreateTable(QStringLiteral("COMMITS"), QStringLiteral("\"ID\" integer, \"AT\" timestamp"));
    Columns({{"ID", ftInteger}, {"AT", ftTimeStamp}});
    auto other = ConnectTestDatabase();
    QList<QPair<int, int>> seen; // rows written -> rows the other connection sees
    writer->BeforeWork();
    for (int row = 1; row <= 2500; ++row) {
        writer->SetValue(0, QString::number(row));
        writer->SetValue(1, QStringLiteral("2024-01-01 00:00:00.000001"));
        writer->Write();
        if (row == 999 || row == 1000 || row == 1999 || row == 2000 || row == 2500)
            seen.append({row, Count(*other, table.TableName)});
    }
    writer->AfterWork();
    seen.append({-1, Count(*other, table.TableName)});
    EXPECT_EQ(seen,
              (QList<QPair<int, int>>{{999, 0}, {1000, 1000}, {1999, 1000}, {2000, 2000}, {2500, 2000}, {-1, 2500}}));
    EXPECT_FALSE(Db().InTransaction());
}

// Another session locks the table after the first thousand rows were
// committed: the server's lock time-out fails the next row for what the
// server is in, not for the row, so the writer raises it for every load
// type and both paths, and hands no row to the failure callback that
// would reject it; the committed rows stay counted.
TEST_F(DBWriterDbTest, ALockTheServerTimesOutRaisesAndIsNeverARefusedRow)
{
    const struct {
        const char* loadType;
        bool queued;
    } cases[] = {{"Append", true}, {"Append", false}, {"Update", false}, {"Upsert", false}};
    ExecOn(Db(), QStringLiteral("set lock_timeout = '200ms'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loadType) + (c.queued ? " in blocks" : " row by row"));
        table.TableName =
            CreateTable(QStringLiteral("LOCKED"), QStringLiteral("\"ID\" integer primary key, \"N\" integer"));
        table.LoadType = QString::fromLatin1(c.loadType);
        table.UpdateKey = QStringLiteral("ID");
        if (table.LoadType != u"Append")
            ExecSql(
                QStringLiteral("insert into \"%1\" select g, 0 from generate_series(1, 1500) g").arg(table.TableName));
        Columns({{"ID", ftInteger}, {"N", ftInteger}});
        writer->QueueRows = c.queued;
        int refused = 0;
        const TDataWriter::TQueueFailure onFailure = [&](int, const QString&) {
            ++refused;
            return true;
        };
        const auto write = [&](int from, int to) {
            for (int row = from; row <= to; ++row) {
                writer->BeginRecord();
                writer->SetValue(0, QString::number(row));
                writer->SetValue(1, QStringLiteral("1"));
                writer->Write();
            }
            if (c.queued)
                writer->WriteQueue(onFailure);
        };
        writer->BeforeWork();
        EXPECT_EQ(writer->StartQueue(), c.queued);
        write(1, 1000);
        auto other = ConnectTestDatabase();
        other->StartTransaction();
        ExecOn(*other, QStringLiteral("lock table \"%1\" in access exclusive mode").arg(table.TableName));

        const Exception failure = FailureOf([&] { write(1001, 1500); });
        other->Rollback();
        EXPECT_EQ(failure.SqlState(), "55P03") << failure.Message().toStdString();
        EXPECT_TRUE(failure.Message().contains(QStringLiteral("lock timeout"))) << failure.Message().toStdString();
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(writer->GetCommittedCount(), 1000);
        writer->AbortWork();
        EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) from \"%1\" where \"N\" = 1").arg(table.TableName)),
                  QStringList{"1000"});
    }
    ExecOn(Db(), QStringLiteral("set lock_timeout = 0"));
}

TEST_F(DBWriterDbTest, LargeObjectsRunUnpreparedAndDatesOfFailingRowsAreLoggedTwentyTimes)
{
    table.TableName =
        CreateTable(QStringLiteral("LOBS"), QStringLiteral("\"ID\" integer primary key, \"CL\" clob, \"DT\" date"));
    Columns({{"ID", ftInteger}, {"CL", ftMemo}, {"DT", ftDate}});
    TMemoryLogAppender log;
    TLog::GetGlobalLogger()->AddAppender(&log);
    writer->BeforeWork();
    EXPECT_FALSE(writer->Query().Prepared());
    int failed = 0;
    for (int row = 1; row <= 23; ++row) {
        writer->SetValue(0, QStringLiteral("1")); // every row after the first is refused
        writer->SetValue(1, QString(70000, u'x'));
        writer->SetValue(2, QStringLiteral("2024-02-29"));
        if (ErrorOf([&] { writer->Write(); }) != u"(no error)")
            ++failed;
    }
    writer->AfterWork();
    TLog::GetGlobalLogger()->RemoveAppender(&log);
    EXPECT_EQ(failed, 22);
    EXPECT_EQ(log.GetText().count(QStringLiteral("In TUniDBWriter.Write, All Date: DT=>\"2024-02-29\"    ")), 19);
    EXPECT_EQ(FirstColumn(QStringLiteral("select length(\"CL\") from \"%1\"").arg(table.TableName)),
              QStringList{"70000"});
}

} // namespace
