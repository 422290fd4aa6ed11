/*
 * Checks, without a database, when a query's result may be edited. ReadsOneTable judges the SQL
 * text alone, while TUniTableUpdater also weighs the column descriptions that come with the
 * result. Both the text and the columns must point to a single table before any field is editable,
 * and then each field is judged by its own origin and type.
 */
#include "platform/cli/UniTableUpdater.h"

#include <gtest/gtest.h>

namespace {

TEST(UniTableUpdaterTest, ASelectReadsOneTableOnlyWhenEachRowIsOneRowOfIt)
{
    // Words that would rule a query out count only where they act on the outer select: a list of
    // tables in a subquery, "GROUP" as a quoted name, and join or union within a comment or
    // literal all leave it editable.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"select * from T", true},
        {"  SeLect a, b from \"LVX\".\"T\" x where a in (select a from u, v) order by 1", true},
        {"select * from lvx.t as x fetch first 10 rows only;", true},
        {"select * from t for update", true},
        {"select a, count(distinct b) from t", true},
        {"select \"GROUP\" from t", true},
        {"select * from t -- join u\n where a = 'x union y'", true},
        {"select * from t, u", false},
        {"select * from t join u on t.a = u.a", false},
        {"select * from t x inner join u y on x.a = y.a", false},
        {"select * from t left outer join u on 1 = 1", false},
        {"select distinct a from t", false},
        {"select a from t group by a", false},
        {"select a from t union select a from u", false},
        {"select * from (select * from t) x", false},
        {"select * from table(f()) x", false},
        {"with x as (select * from t) select * from x", false},
        {"values 1", false},
        {"select 1", false},
    };
    for (const auto& [sql, one] : cases)
        EXPECT_EQ(ReadsOneTable(QString::fromUtf8(sql)), one) << sql;
}

TEST(UniTableUpdaterTest, OnlyColumnsOfTheOneTableThatAreNeitherBinaryNorLargeAreEditable)
{
    // An empty table name describes a computed column, which has no base schema, table or column.
    auto column = [](const char* name, TFieldType type, const char* table) {
        TUniColumnInfo info;
        info.Name = QString::fromLatin1(name);
        info.DataType = type;
        info.BaseSchema = table[0] ? QStringLiteral("LVX") : QString();
        info.BaseTable = QString::fromLatin1(table);
        info.BaseColumn = table[0] ? info.Name : QString();
        return info;
    };
    // The order matches the select list below, since FieldEditable takes a column's position.
    const std::vector<TUniColumnInfo> columns = {column("ID", ftInteger, "T"),   column("NAME", ftWideString, "T"),
                                                 column("SUM", ftInteger, ""),   column("BIN", ftVarBytes, "T"),
                                                 column("TXT", ftWideMemo, "T"), column("PIC", ftBlob, "T")};
    TUniTableUpdater updater(QStringLiteral("select ID, NAME, ID + 1 as SUM, BIN, TXT, PIC from T"), columns);
    EXPECT_TRUE(updater.Updatable());
    EXPECT_EQ(updater.TableName(), QStringLiteral("\"LVX\".\"T\""));
    std::vector<bool> editable;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        editable.push_back(updater.FieldEditable(i));
    // SUM fails for want of a base column, BIN as binary, TXT and PIC as large types.
    EXPECT_EQ(editable, (std::vector<bool>{true, true, false, false, false, false}));

    // A join, even one the driver sees as one table, is read-only.
    TUniTableUpdater join(QStringLiteral("select t.* from T t join U u on u.ID = t.ID"), columns);
    // The columns are the same ones accepted above, so only the SQL text can cause the refusal.
    EXPECT_FALSE(join.Updatable());
    EXPECT_FALSE(join.FieldEditable(0));
    // So is a result whose columns come from two tables.
    std::vector<TUniColumnInfo> two = columns;
    // Now the text passes and the columns don't: ID comes from T but NAME from U.
    two[1].BaseTable = QStringLiteral("U");
    EXPECT_FALSE(TUniTableUpdater(QStringLiteral("select * from T"), two).Updatable());
}

} // namespace
