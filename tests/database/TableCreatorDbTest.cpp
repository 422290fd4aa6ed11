/*
 * Runs the DB2 table creator against the test database and reads the outcome back from the
 * catalog. A test describes a table in a TTableInfo, hands its address to the creator, and calls
 * CreateTable, or CreateTableOnly followed by CreateIndexes. The dictionary then returns a second
 * TTableInfo, which is compared with the first. The failure tests check what is left behind: a
 * table without its indexes, or no table at all.
 */
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/sql/UUniSqlExecutor.h"

#include "TableCreatorDbFixture.h"
#include "TestDatabase.h"
#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <gtest/gtest.h>

namespace {

class TableCreatorDbTest : public TableCreatorDbFixture {
protected:
    bool TableExists(const QString& table)
    {
        // Looks the table up by name alone, without its schema, and compares the name with regard
        // to case.
        return !FirstColumn(QStringLiteral("select tabname from syscat.TABLES where tabname = '%1'").arg(table))
                    .isEmpty();
    }
};

// Every offered type the test database runs, a two-column key with an
// identity column, defaults, and three indexes (one over a key column).
TTableInfo FullDescription(const QString& table)
{
    TTableInfo info(QStringLiteral("LVX"), table);
    const std::pair<const char*, const char*> columns[] = {
        {"ID", "integer"}, {"LINE", "smallint"}, {"BIG", "bigint"},      {"AMOUNT", "decimal(18, 2)"},
        {"R", "real"},     {"D", "double"},      {"CODE", "char(254)"},  {"NAME", "varchar(255)"},
        {"DAY", "date"},   {"AT", "time"},       {"STAMP", "timestamp"}, {"DATA", "blob"},
        {"NOTE", "clob"},  {"NNOTE", "nclob"},   {"DNOTE", "dbclob"}};
    // Columns fixes the order of the columns; the other lists are looked up by column name, so
    // their own order does not matter.
    for (const auto& [name, type] : columns) {
        info.Columns.Add(QString::fromLatin1(name));
        info.FieldTypes.SetValue(QString::fromLatin1(name), QString::fromLatin1(type));
    }
    // The text "-1" stands for yes in these lists; the dictionary answers "0" for no.
    info.PrimaryKeys.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    info.PrimaryKeys.SetValue(QStringLiteral("LINE"), QStringLiteral("-1"));
    info.Identities.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    info.NotNulls.SetValue(QStringLiteral("BIG"), QStringLiteral("-1"));
    // Defaults are given as a user may type them. The blanks around O'Brien are trimmed and the
    // text is quoted, "current_time" and "now" become DB2's special registers, and "true" on a
    // smallint becomes 1.
    info.DefaultValues.SetValue(QStringLiteral("NAME"), QStringLiteral(" O'Brien "));
    info.DefaultValues.SetValue(QStringLiteral("DAY"), QStringLiteral("CURRENT DATE"));
    info.DefaultValues.SetValue(QStringLiteral("AT"), QStringLiteral("current_time"));
    info.DefaultValues.SetValue(QStringLiteral("STAMP"), QStringLiteral("now"));
    info.DefaultValues.SetValue(QStringLiteral("LINE"), QStringLiteral("true"));
    info.DefaultValues.SetValue(QStringLiteral("BIG"), QStringLiteral("NULL"));
    info.IndexColumns.SetValue(QStringLiteral("BY_CODE"), QStringLiteral("CODE"));
    info.IndexTypes.SetValue(QStringLiteral("BY_CODE"), QStringLiteral("UNIQUE"));
    info.IndexColumns.SetValue(QStringLiteral("BY_NAME"), QStringLiteral("NAME,DAY"));
    info.IndexTypes.SetValue(QStringLiteral("BY_NAME"), QStringLiteral("NON_UNIQUE"));
    // LINE is already part of the primary key, and no statement is made for this index.
    info.IndexColumns.SetValue(QStringLiteral("BY_LINE"), QStringLiteral("LINE"));
    info.IndexTypes.SetValue(QStringLiteral("BY_LINE"), QStringLiteral("NON_UNIQUE"));
    return info;
}

TEST_F(TableCreatorDbTest, ATableIsCreatedAsDescribedAndReadsBackFromTheCatalog)
{
    const QString table = NewTableName(QStringLiteral("created"));
    TTableInfo info = FullDescription(table);
    creator->SetTableInfo(&info);
    ASSERT_TRUE(creator->CreateTable());
    // Three indexes are described, but BY_LINE is left out, so two statements remain: BY_CODE and
    // BY_NAME.
    EXPECT_EQ(creator->IndexSqls.Count(), 2);

    const auto read = dictionary->GetTableInfo(QStringLiteral("LVX"), table);
    EXPECT_EQ(read->Columns, info.Columns);
    // The catalog spells types its own way: the blank in decimal(18, 2) goes, char reads as
    // character, nclob comes back as dbclob, and large objects described without a length show
    // 1048576.
    const std::pair<const char*, const char*> types[] = {{"ID", "integer"},
                                                         {"LINE", "smallint"},
                                                         {"BIG", "bigint"},
                                                         {"AMOUNT", "decimal(18,2)"},
                                                         {"R", "real"},
                                                         {"D", "double"},
                                                         {"CODE", "character(254)"},
                                                         {"NAME", "varchar(255)"},
                                                         {"DAY", "date"},
                                                         {"AT", "time"},
                                                         {"STAMP", "timestamp"},
                                                         {"DATA", "blob(1048576)"},
                                                         {"NOTE", "clob(1048576)"},
                                                         {"NNOTE", "dbclob(1048576)"},
                                                         {"DNOTE", "dbclob(1048576)"}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(read->FieldTypes.Values(QString::fromLatin1(name)), QString::fromLatin1(type)) << name;
    // ID and LINE are NOT NULL as key columns and BIG by its own mark. CODE has no mark in the
    // description; it is the column of the unique index BY_CODE.
    for (const char* name : {"ID", "LINE", "BIG", "CODE"})
        EXPECT_EQ(read->NotNulls.Values(QString::fromLatin1(name)), QStringLiteral("-1")) << name;
    EXPECT_EQ(read->NotNulls.Values(QStringLiteral("NAME")), QStringLiteral("0"));
    for (const char* name : {"ID", "LINE"})
        EXPECT_EQ(read->PrimaryKeys.Values(QString::fromLatin1(name)), QStringLiteral("-1")) << name;
    EXPECT_EQ(read->PrimaryKeys.Values(QStringLiteral("BIG")), QStringLiteral("0"));
    EXPECT_EQ(read->Identities.Values(QStringLiteral("ID")), QStringLiteral("-1"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("NAME")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("DAY")), QStringLiteral("CURRENT DATE"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("AT")), QStringLiteral("CURRENT TIME"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("STAMP")), QStringLiteral("CURRENT TIMESTAMP"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("LINE")), QStringLiteral("1"));
    EXPECT_EQ(read->DefaultValues.Values(QStringLiteral("BIG")), QString()) << "DEFAULT NULL is no text";
    // Indexes are created under their described name plus an underscore and the table name, so the
    // lookups must add both.
    EXPECT_EQ(read->IndexTypes.Values(QStringLiteral("BY_CODE_") + table), QStringLiteral("UNIQUE"));
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("BY_NAME_") + table), QStringLiteral("NAME,DAY"));
    EXPECT_EQ(read->IndexTypes.Values(QStringLiteral("BY_NAME_") + table), QStringLiteral("NON_UNIQUE"));
    // An index that does not exist reads as an empty text, which is how the left-out BY_LINE
    // shows.
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("BY_LINE_") + table), QString());
    // The primary key appears among the indexes as pk_ plus the table name, with its columns in
    // key order.
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("pk_") + table), QStringLiteral("ID,LINE"));

    // Again: the database refuses, and the table stays as it was.
    const QString error = ErrorOf([&] { creator->CreateTable(); });
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    const auto again = dictionary->GetTableInfo(QStringLiteral("LVX"), table);
    EXPECT_EQ(again->FieldTypes, read->FieldTypes);
    EXPECT_EQ(again->IndexColumns, read->IndexColumns);
}

TEST_F(TableCreatorDbTest, AFailingIndexLeavesTheTableCreatedAndTheLaterIndexesUnrun)
{
    const QString table = NewTableName(QStringLiteral("badindex"));
    TTableInfo info(QStringLiteral("LVX"), table);
    info.Columns.Add(QStringLiteral("A"));
    info.FieldTypes.SetValue(QStringLiteral("A"), QStringLiteral("integer"));
    // The order is essential: FIRST names a column the table lacks and fails, so SECOND, which is
    // valid, shows whether the creator goes on after a failure.
    info.IndexColumns.SetValue(QStringLiteral("FIRST"), QStringLiteral("NOPE"));
    info.IndexColumns.SetValue(QStringLiteral("SECOND"), QStringLiteral("A"));
    creator->SetTableInfo(&info);
    // Caught by hand and not through ErrorOf, because the test needs the fields of the exception:
    // the statement that failed and the database's own message.
    try {
        creator->CreateTable();
        FAIL() << "the index over a missing column was created";
    } catch (const EIndexCreateError& e) {
        EXPECT_EQ(e.Statement, creator->IndexSqls[0]);
        EXPECT_TRUE(e.DatabaseMessage.contains(QStringLiteral("NOPE"))) << e.DatabaseMessage.toStdString();
    }
    EXPECT_TRUE(TableExists(table));
    // No index at all, so SECOND was not tried after FIRST failed, and the table was not rolled
    // back with it.
    EXPECT_EQ(dictionary->GetTableInfo(QStringLiteral("LVX"), table)->IndexColumns.Count(), 0);

    // Built once, run later: the indexes of the last table wait for CreateIndexes.
    const QString other = NewTableName(QStringLiteral("later"));
    // The creator still points to this description, so a new name and one index fewer are enough
    // for the next table. Position 0 is FIRST, which leaves the valid SECOND.
    info.TableName = other;
    info.IndexColumns.Delete(0);
    creator->CreateTableOnly();
    // Without this check an index made too early would go unnoticed, as the check after
    // CreateIndexes would pass all the same.
    EXPECT_EQ(dictionary->GetTableInfo(QStringLiteral("LVX"), other)->IndexColumns.Count(), 0);
    creator->CreateIndexes();
    EXPECT_EQ(
        dictionary->GetTableInfo(QStringLiteral("LVX"), other)->IndexColumns.Values(QStringLiteral("SECOND_") + other),
        QStringLiteral("A"));
}

// DB2-only type texts the test database has no type for: the statement is
// what DB2 gets, and the database's refusal reaches the caller.
TEST_F(TableCreatorDbTest, TypesTheTestDatabaseLacksFailWithTheDatabaseMessage)
{
    // One name serves all the types, because no round may leave a table behind; the last check in
    // the loop makes sure of it.
    const QString table = NewTableName(QStringLiteral("db2only"));
    for (const char* type :
         {"nvarchar(255)", "graphic(127)", "vargraphic(1024)", "long varchar", "long vargraphic", "clob(1048576)"}) {
        TTableInfo info(QStringLiteral("LVX"), table);
        info.Columns.Add(QStringLiteral("A"));
        info.FieldTypes.SetValue(QStringLiteral("A"), QString::fromLatin1(type));
        // The description lives for one round, so the creator must be given the new one each time
        // before it is used.
        creator->SetTableInfo(&info);
        const QString error = ErrorOf([&] { creator->CreateTable(); });
        // The statement can still be read after the failure and holds the type exactly as
        // described. Plain clob is accepted in the first test; here the form with a length is
        // refused.
        EXPECT_EQ(
            creator->CreateSql,
            QStringLiteral("create table \"LVX\".\"%1\" (\r\n\"A\" %2\r\n)").arg(table, QString::fromLatin1(type)));
        EXPECT_NE(error, QStringLiteral("(no error)")) << type;
        EXPECT_FALSE(TableExists(table)) << type;
    }
}

} // namespace
