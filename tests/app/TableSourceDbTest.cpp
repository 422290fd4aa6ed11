/*
 * Tests the table source options against a live database: the list of tables and views, the
 * structure read from the catalog, the chosen columns, the select statement and the keys in a
 * session file. A test usually names a table, calls AfterLoad to read its columns, and then
 * chooses columns by position before asking for the structure or the statement. Copies are checked
 * by comparing target rows with a query on the source. The file tests load into another object or
 * section to see which keys are read and which older ones take their place.
 */
#include "app/sides/UDBTableStruct.h"
#include "conversion/engine/UGridDataConverter.h"
#include "core/settings/UIniFile.h"
#include "database/readwrite/UUniDBReader.h"

#include "AppTestKit.h"
#include "DbCopyKit.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

// Adds the creation of a source and a short name for reading one text column. The connection and
// the table helpers come from the base fixture.
class TableSourceDbTest : public SourcePartDbTest {
protected:
    std::unique_ptr<TTableSourceOptions> NewSource(const QString& table = QString())
    {
        auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
        // Without a name the object is left untouched, so a test can look at its starting values
        // or load a file into it.
        if (!table.isEmpty())
            source->SetTableName(table);
        return source;
    }
    // The rows of the query, each one text, on the source side.
    QStringList Rows(const QString& sql) { return FirstColumn(sql); }
};

// Compares the table list before and after views are switched on. A fresh source must already have
// its schema without any load.
TEST_F(TableSourceDbTest, ASourceStartsAtTheCurrentSchemaAndListsItsTablesThenItsViews)
{
    const QString table = CreateTable(QStringLiteral("listed"), QStringLiteral("\"ID\" integer"));
    // Named to sort before the table: listed after it only as a view.
    const QString view = UniqueName(QStringLiteral("a_view"));
    ExecSql(QStringLiteral("create view ") + Quoted(view) + QStringLiteral(" as select * from ") + Quoted(table));

    auto source = NewSource();
    EXPECT_EQ(source->GetSchemaName(), QStringLiteral("LVX"));
    EXPECT_EQ(source->TableOptions->Schema, QStringLiteral("LVX"));
    const TStringList& tables = source->SchemaOptions->Tables;
    EXPECT_GE(tables.IndexOf(table), 0);
    // A negative index means that the name is not in the list: views are hidden until they are
    // asked for.
    EXPECT_LT(tables.IndexOf(view), 0);

    source->SchemaOptions->ShowViews = true;
    // Setting ShowViews is followed by a refresh because the list has to be read again before the
    // view can appear in it.
    source->SchemaOptions->RefreshTables();
    EXPECT_GT(source->SchemaOptions->Tables.IndexOf(view), source->SchemaOptions->Tables.IndexOf(table));
    EXPECT_EQ(source->GetSourceDBType(), QStringLiteral("DB2"));
}

// Compares two descriptions of the same columns, the type text of the database and the field type
// that the program works with.
TEST_F(TableSourceDbTest, TheStructureHasTheCatalogsColumnTypesAndTheProbesFieldTypes)
{
    const QString table = CreateTable(QStringLiteral("typed"),
                                      QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"AMOUNT\" decimal(31,5), "
                                                     "\"CREATED\" timestamp, \"DATA\" blob"));
    auto source = NewSource(table);
    source->AfterLoad();
    EXPECT_EQ(source->ColumnNames.Items(), (QStringList{"ID", "NAME", "AMOUNT", "CREATED", "DATA"}));
    // Positions count from 0, so NAME is chosen first and ID second. FieldNames must keep that
    // order, while FieldDBTypes and AllFieldNames cover all five columns in table order.
    source->SelectColumn(1);
    source->SelectColumn(0);
    source->FillTableStruct();
    const TTableStruct& tableStruct = source->TableStruct();
    EXPECT_EQ(tableStruct.FieldDBTypes.Items(), (QStringList{"ID=integer", "NAME=varchar(20)", "AMOUNT=decimal(31,5)",
                                                             "CREATED=timestamp", "DATA=blob"}));
    EXPECT_EQ(tableStruct.AllFieldNames.Items(), (QStringList{"ID", "NAME", "AMOUNT", "CREATED", "DATA"}));
    EXPECT_EQ(tableStruct.FieldNames.Items(), (QStringList{"NAME", "ID"})); // the chosen ones
    QStringList types;
    for (const char* name : {"ID", "NAME", "AMOUNT", "CREATED", "DATA"})
        types << FieldTypeName(tableStruct.FieldTypes.value(QString::fromLatin1(name)));
    EXPECT_EQ(types, (QStringList{"ftInteger", "ftWideString", "ftBCD", "ftTimeStamp", "ftBlob"}));
    EXPECT_TRUE(source->GetDescription().contains(QStringLiteral("Source Field DB Type:\r\nID=integer\r\n")));
}

// Chooses columns C and A out of four, then copies them into a table whose columns have other
// names. X must receive C and Y must receive A, so the order of choice decides where a value goes.
TEST_F(TableSourceDbTest, ChosenColumnsArriveInTheChosenOrder)
{
    const QString table = CreateTable(QStringLiteral("four"), QStringLiteral("\"A\" integer, \"B\" varchar(10), "
                                                                             "\"C\" varchar(10), \"D\" integer"));
    ExecSql(QStringLiteral("insert into ") + Quoted(table) +
            QStringLiteral(" values (1, 'b1', 'c1', 10), (2, 'b2', 'c2', 20), (3, 'b3', NULL, 30)"));
    const QString target = CreateTargetTable(QStringLiteral("two"), QStringLiteral("\"X\" varchar(10), \"Y\" integer"));

    auto source = NewSource(table);
    source->AfterLoad();
    source->SelectColumn(2);
    source->SelectColumn(0);
    EXPECT_EQ(source->GetSelectSql(), QStringLiteral("select \"C\",\"A\" from \"LVX\".") + Quoted(table));
    auto dest = db_copy::NewTableDest(QStringLiteral("LVX"), target);
    db_copy::TCopyRun run(*source, *dest);
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(source->DataReader(), &source->Reader());
    // Each side is turned into text with "-" for NULL and ordered by the integer column, 10 rows
    // or fewer in memory and independent of storage order. Source row 3 gives "-|3".
    EXPECT_EQ(TargetColumn(QStringLiteral("select coalesce(\"X\", '-') || '|' || \"Y\" from ") + Quoted(target) +
                           QStringLiteral(" order by \"Y\"")),
              Rows(QStringLiteral("select coalesce(\"C\", '-') || '|' || \"A\" from ") + Quoted(table) +
                   QStringLiteral(" order by \"A\"")));
}

// Creates a table whose name contains a closing quote followed by a drop statement, and takes it
// through listing, sampling and structure reading.
TEST_F(TableSourceDbTest, ATableNameThatLooksLikeSqlIsOnlyAName)
{
    const QString victim = CreateTable(QStringLiteral("victim"), QStringLiteral("\"ID\" integer"));
    // The double quote after the unique part would end a quoted name early if it were not doubled.
    // The rest would then be read as SQL and drop the victim table.
    const QString odd = UniqueName(QStringLiteral("odd")) + QStringLiteral("\" x; drop table ") + Quoted(victim) +
                        QStringLiteral("; --");
    ExecSql(QStringLiteral("create table ") + Quoted(odd) + QStringLiteral(" (\"ID\" integer)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(odd) + QStringLiteral(" values (1), (2)"));
    auto source = NewSource(odd);
    EXPECT_GE(source->SchemaOptions->Tables.IndexOf(odd), 0);
    source->AfterLoad();
    EXPECT_EQ(source->SampleRows.size(), 2);
    source->SelectAllColumns();
    source->FillTableStruct();
    EXPECT_EQ(source->TableStruct().FieldNames.Items(), QStringList{"ID"});
    EXPECT_TRUE(source->GetSourceDesc().endsWith(QStringLiteral(", Table: LVX.") + odd));
    // The query itself would fail if the table had been dropped. The count is 0 because no rows
    // were ever inserted.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from ") + Quoted(victim)), QStringList{"0"}); // still there
    // This table was made with a plain statement and not through CreateTable, so the test drops it
    // itself.
    ExecSql(QStringLiteral("drop table ") + Quoted(odd));
}

// Saves a source with all columns chosen, checks the raw keys, and then loads the file twice, from
// a section named Load and from one named Unload.
TEST_F(TableSourceDbTest, EveryKeyIsSavedAndReadBackAndTheFieldChoiceOnlyFromAnUnloadSection)
{
    const QString table = CreateTable(QStringLiteral("keys"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10), "
                                                                             "\"FIRST NAME\" varchar(10)"));
    TestDir dir;
    const QString file = dir.File(QStringLiteral("job.uld"));
    auto source = NewSource(table);
    source->AfterLoad();
    source->SchemaOptions->ShowViews = true;
    source->SelectAllColumns();
    source->SaveToFile(file, QStringLiteral("Load"));
    TIniFile ini(file);
    auto key = [&](const char* name) { return ini.ReadString(QStringLiteral("Load"), QString::fromLatin1(name), "-"); };
    // The file counts columns from 1, while SelectColumn counts from 0. Three chosen columns
    // therefore give "1|2|3".
    EXPECT_EQ(key("Columns"), QStringLiteral("1|2|3"));
    EXPECT_EQ(key("SourceSchema"), QStringLiteral("LVX"));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Load"), QStringLiteral("ShowViews"), false));
    EXPECT_EQ(key("SourceTable"), table);
    // The list is parted by commas, and the name with a blank is put in quotes so that it stays
    // one entry.
    EXPECT_EQ(key("SelectedFields"), QStringLiteral("ID,NAME,\"FIRST NAME\""));

    auto loaded = NewSource();
    loaded->LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(loaded->GetTableName(), table);
    EXPECT_TRUE(loaded->TableOptions->ShowViews);
    // SelectedFields is in the file but is not taken over from the Load section. IsSame must still
    // hold, so this difference does not count as a change.
    EXPECT_TRUE(loaded->SelectedFields.IsEmpty());
    EXPECT_TRUE(loaded->IsSame(*source));

    // Copies the value as it stands into the other section. The same text must now be read, which
    // shows that the section name decides.
    ini.WriteString(QStringLiteral("Unload"), QStringLiteral("SelectedFields"), key("SelectedFields"));
    loaded->LoadFromFile(file, QStringLiteral("Unload"));
    EXPECT_EQ(loaded->SelectedFields.Items(), (QStringList{"ID", "NAME", "FIRST NAME"}));
}

// Reads two sections of one file into the same object, so the values of the second load must
// replace those of the first.
TEST_F(TableSourceDbTest, LegacyKeysAndAnEmptySourceSchemaFallBack)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("old.uld"));
    // Load has the older keys alone. In Newer, SourceSchema exists but is empty, so Schema
    // supplies SYSIBM, while SourceTable has a value and wins over Table.
    WriteBytes(file, "[Load]\r\nSchema=SYSCAT\r\nTable=TABLES\r\n"
                     "[Newer]\r\nSourceSchema=\r\nSchema=SYSIBM\r\nSourceTable=SYSDUMMY1\r\nTable=OTHER\r\n");
    auto source = NewSource();
    source->LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(source->GetSchemaName(), QStringLiteral("SYSCAT"));
    EXPECT_EQ(source->TableOptions->Schema, QStringLiteral("SYSCAT"));
    EXPECT_EQ(source->GetTableName(), QStringLiteral("TABLES"));
    source->LoadFromFile(file, QStringLiteral("Newer"));
    EXPECT_EQ(source->GetSchemaName(), QStringLiteral("SYSIBM"));
    EXPECT_EQ(source->GetTableName(), QStringLiteral("SYSDUMMY1"));
    EXPECT_EQ(source->GetItemName(), QStringLiteral("SYSDUMMY1"));

    // With no schema the prefix must vanish together with its dot, both in the description and in
    // the statement, which then ends in from "SYSDUMMY1".
    source->SetSchemaName(QString());
    EXPECT_TRUE(source->GetSourceDesc().endsWith(QStringLiteral(", Table: SYSDUMMY1")));
    EXPECT_TRUE(source->GetSelectSql().endsWith(QStringLiteral(" from \"SYSDUMMY1\"")));
}

} // namespace
