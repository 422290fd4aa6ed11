/*
 * Compares the text TSqlCreator builds from a table structure with the exact SQL expected for DB2.
 * The fixture joins one TTableStruct to one creator; a test fills in columns, load type, key and
 * formats, then calls GetSql, which works from the structure as it is at that moment. The
 * statement carries a named marker per written column, and ReplaceParamsWithValues puts literals
 * in their place, one value per column in column order. Marker names and column tests are asked
 * for after GetSql has run. Failures come as exceptions, whose text ErrorOf hands back.
 */
#include "database/db2/UDB2Classes.h"
#include "database/dictionary/UTableStruct.h"
#include "database/sql/USqlCreator.h"
#include "platform/Exception.h"

#include "TableStructColumns.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// The structure of the DB2 table LVX.ORDERS with a written column per type
// class: an integer key, a text, a date with a date format, a decimal, a
// large integer and a flag.
class SqlCreatorTest : public ::testing::Test {
protected:
    SqlCreatorTest()
    {
        RegisterDB2Classes();
        table.SetDBType(QStringLiteral("DB2"));
        table.SchemaName = QStringLiteral("LVX");
        table.TableName = QStringLiteral("ORDERS");
        // The creator works on this very object, so a test can change the table afterwards and see
        // the effect at the next GetSql without setting it again.
        creator.SetTableStruct(&table);
    }

    // A second call replaces the earlier columns instead of adding to them; the tests that narrow
    // or swap the columns halfway rely on this.
    void Columns(const QList<QPair<QString, TFieldType>>& columns) { SetColumns(table, columns); }

    void OrderColumns()
    {
        Columns({{"ID", ftInteger},
                 {"NAME", ftString},
                 {"BORN", ftDate},
                 {"AMOUNT", ftBCD},
                 {"BIG", ftLargeint},
                 {"OK", ftBoolean}});
        table.DateFormats.Add(QStringLiteral("BORN=yyyy-mm-dd"));
    }

    // The values line of an INSERT with literal values.
    QString Values(const QString& sql, const QStringList& values)
    {
        // Section 1 onwards drops the first line, "insert into ... (columns)", and keeps what
        // follows the line break.
        return creator.ReplaceParamsWithValues(sql, values).section(QStringLiteral("\r\n"), 1);
    }

    // Declared before the creator, which keeps its address: members are destroyed in reverse
    // order, so the table outlives the creator.
    TTableStruct table;
    TSqlCreator creator;
};

TEST_F(SqlCreatorTest, StatementsOfTheLoadTypes)
{
    Columns({{"ID", ftInteger}, {"NAME", ftString}, {"BORN", ftDate}});
    table.DateFormats.Add(QStringLiteral("BORN=yyyy-mm-dd"));
    const QString insert =
        QStringLiteral("insert into \"LVX\".\"ORDERS\" (\"ID\",\"NAME\",\"BORN\") \r\n"
                       "  values (:p_ID_0,:p_NAME_0,TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD','en_US')) ");
    // Any load type other than an update or upsert ends in the plain insert, even an empty or
    // unknown one. Replace gives the same insert too; emptying the table is a separate statement,
    // from GetDeleteSql.
    for (const char* loadType : {"Append", "Replace", "", "anything"}) {
        table.LoadType = QString::fromLatin1(loadType);
        EXPECT_EQ(creator.GetSql(), insert) << loadType;
    }

    // The lower-case key still finds the column ID, and the statement uses the column's own
    // spelling. The key column moves from the SET list to the WHERE clause, and the load type is
    // matched without regard to case.
    table.UpdateKey = QStringLiteral("id");
    for (const char* loadType : {"Update", "UPDATE"}) {
        table.LoadType = QString::fromLatin1(loadType);
        EXPECT_EQ(creator.GetSql(),
                  QStringLiteral("update \"LVX\".\"ORDERS\" set \"NAME\"=:p_NAME_0,"
                                 "\"BORN\"=TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD','en_US')\r\nwhere \"ID\"=:p_ID_0 "));
    }

    // The upsert: DB2 types the markers of the source row only by a CAST.
    // Without column types the field types decide; with them the column's
    // own type, but any character type is the widest one.
    table.LoadType = QStringLiteral("Upsert");
    // The placeholder %1 is the cast type of ID, the one part that differs between the two checks
    // below. BORN has no CAST because its marker already stands inside TIMESTAMP_FORMAT.
    const QString merge = QStringLiteral("MERGE INTO \"LVX\".\"ORDERS\" AS tab\r\n"
                                         "USING (VALUES\r\n"
                                         "\t(CAST(:p_ID_0 AS %1),CAST(:p_NAME_0 AS VARCHAR(32672)),"
                                         "TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD','en_US'))\r\n"
                                         ") AS src (\"ID\",\"NAME\",\"BORN\")\r\n"
                                         "ON tab.\"ID\" = src.\"ID\"\r\n"
                                         "WHEN MATCHED THEN\r\n"
                                         "\tUPDATE SET \"NAME\"=src.\"NAME\",\"BORN\"=src.\"BORN\"\r\n"
                                         "WHEN NOT MATCHED THEN\r\n"
                                         "\tINSERT (\"ID\",\"NAME\",\"BORN\")\r\n"
                                         "\tVALUES (src.\"ID\",src.\"NAME\",src.\"BORN\")");
    EXPECT_EQ(creator.GetSql(), merge.arg(QStringLiteral("INTEGER")));
    // With smallint the cast of ID changes from INTEGER to SMALLINT, while character leaves NAME
    // at VARCHAR(32672), so the same template fits.
    table.FieldDBTypes.Add(QStringLiteral("ID=smallint"));
    table.FieldDBTypes.Add(QStringLiteral("NAME=character"));
    EXPECT_EQ(creator.GetSql(), merge.arg(QStringLiteral("SMALLINT")));
    // The delete has no condition and does not depend on the load type, which is still Upsert
    // here.
    EXPECT_EQ(creator.GetDeleteSql(), QStringLiteral("delete from \"LVX\".\"ORDERS\""));
    // Column positions count from 0, so 2 is BORN, the column with a date format.
    EXPECT_EQ(creator.GetParamName(2), QStringLiteral("p_BORN_0"));
    EXPECT_TRUE(creator.UsesDateFunction(2));
    EXPECT_FALSE(creator.UsesDateFunction(0));

    // Only the key written: an empty SET list, which the database refuses.
    table.LoadType = QStringLiteral("Update");
    Columns({{"ID", ftInteger}});
    EXPECT_EQ(creator.GetSql(), QStringLiteral("update \"LVX\".\"ORDERS\" set \r\nwhere \"ID\"=:p_ID_0 "));
}

TEST_F(SqlCreatorTest, UpdateAndUpsertNeedAKeyAmongTheWrittenColumns)
{
    Columns({{"ID", ftInteger}, {"NAME", ftString}});
    for (const char* loadType : {"Update", "Upsert"}) {
        table.LoadType = QString::fromLatin1(loadType);
        table.UpdateKey.clear();
        EXPECT_EQ(ErrorOf([&] { creator.GetSql(); }),
                  QStringLiteral("Please check Update Key: no update key is set for the load type ") + loadType + u'.');
        table.UpdateKey = QStringLiteral("NOPE");
        EXPECT_EQ(ErrorOf([&] { creator.GetSql(); }),
                  QStringLiteral("Please check Update Key: NOPE is not one of the written columns."));
    }
    // Append and Replace need none.
    table.LoadType = QStringLiteral("Replace");
    // ErrorOf returns "(no error)" when nothing is thrown. The key is still NOPE from the loop, so
    // this also shows that a key matching no column does not disturb an insert.
    EXPECT_EQ(ErrorOf([&] { creator.GetSql(); }), QStringLiteral("(no error)"));
}

// ID and id are two columns: the update key is the written column of exactly
// its name; a key no column has exactly (typed in a session by hand) takes
// the first one equal without regard to case.
TEST_F(SqlCreatorTest, TheUpdateKeyIsTheColumnOfItsExactNameBesideOneDifferingOnlyInCase)
{
    Columns({{"ID", ftInteger}, {"id", ftInteger}, {"NAME", ftString}});
    // The first two keys have an exact match and must not fall on their neighbour; "name" has none
    // and falls back to NAME.
    const struct {
        const char* key;
        const char* column;
    } cases[] = {{"ID", "ID"}, {"id", "id"}, {"name", "NAME"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        table.UpdateKey = QString::fromLatin1(c.key);
        const QString column = u'"' + QString::fromLatin1(c.column) + u'"';
        table.LoadType = QStringLiteral("Update");
        const QString update = creator.GetSql();
        // Splits the update at its WHERE: section 1 is the condition, section 0 the SET list. The
        // key column must stand in the first and be absent from the second. The quotes and the
        // equals sign in the searched text keep "ID" and "id" apart, since the comparison respects
        // case.
        const QString where = update.section(QStringLiteral("\r\nwhere "), 1);
        EXPECT_TRUE(where.startsWith(column + u'=')) << update.toStdString();
        EXPECT_FALSE(update.section(QStringLiteral("\r\nwhere "), 0, 0).contains(column + u'='))
            << update.toStdString();
        table.LoadType = QStringLiteral("Upsert");
        EXPECT_TRUE(creator.GetSql().contains(QStringLiteral("ON tab.") + column + QStringLiteral(" = src.") + column))
            << creator.GetSql().toStdString();
    }
    // Both equal "Id" without regard to case: it is neither.
    table.UpdateKey = QStringLiteral("Id");
    for (const char* loadType : {"Update", "Upsert"}) {
        table.LoadType = QString::fromLatin1(loadType);
        EXPECT_EQ(ErrorOf([&] { creator.GetSql(); }),
                  QStringLiteral("Please check Update Key: Id is not one of the written columns; the columns \"ID\" "
                                 "and \"id\" both match it without regard to case."));
    }
}

TEST_F(SqlCreatorTest, ParameterNamesAreUniqueWithinThirtyCharacters)
{
    // Exactly 30 characters, so the three names built from it differ only beyond the length a
    // marker may have and would be equal once cut.
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    Columns({{"A B", ftString},
             {"A_B", ftString},
             {"a-b", ftString},
             {longName + "_x", ftString},
             {longName + "_y", ftString},
             {longName + "_z", ftString}});
    creator.GetSql();
    EXPECT_EQ(creator.GetParamName(0), QStringLiteral("p_A_B_0"));
    // Blank, underscore and hyphen all become an underscore, so the three names meet in the same
    // marker. The second appends _1 to p_A_B_0; the third finds both p_a_b_0 and p_a_b_0_1 taken
    // and appends once more.
    EXPECT_EQ(creator.GetParamName(1), QStringLiteral("p_A_B_0_1"));
    EXPECT_EQ(creator.GetParamName(2), QStringLiteral("p_a_b_0_1_1")); // p_a_b_0 collides without regard to case
    // "p_" and "_0" take four of the 30 characters and leave 26 for the name, which is the
    // alphabet without its digits.
    EXPECT_EQ(creator.GetParamName(3), QStringLiteral("p_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0"));
    // On a collision the marker is cut to 26 characters, 30 less the 4 kept for a suffix, and
    // numbered again: "p_" plus 24 letters plus "_1" makes 28.
    EXPECT_EQ(creator.GetParamName(4), QStringLiteral("p_ABCDEFGHIJKLMNOPQRSTUVWX_1"));
    EXPECT_EQ(creator.GetParamName(5), QStringLiteral("p_ABCDEFGHIJKLMNOPQRSTUVWX_2"));

    // A marker that begins another one gets its own value.
    EXPECT_EQ(Values(creator.GetSql(), {"a", "b", "c", "x", "y", "z"}),
              QStringLiteral("  values ('a','b','c','x','y','z') "));

    // A short name gets a further suffix, so its own _0 stays. The long name below has 28
    // characters; its number is raised instead, from 9 to 10, on the same 26-character stem.
    EXPECT_EQ(MakeUniqueName(QStringLiteral("p_A_0"), 30, 4), QStringLiteral("p_A_0_1"));
    EXPECT_EQ(MakeUniqueName(QStringLiteral("p_ABCDEFGHIJKLMNOPQRSTUVWX_9"), 30, 4),
              QStringLiteral("p_ABCDEFGHIJKLMNOPQRSTUVWX_10"));
    TStringList list{QStringLiteral("a"), QStringLiteral("'b'"), QStringLiteral("a"), QStringLiteral("A")};
    // The search respects case and returns the last match: "a" stands at 0 and 2, and the "A" at 3
    // does not count.
    EXPECT_EQ(IndexOfString(QStringLiteral("a"), list), 2);
    EXPECT_EQ(IndexOfString(QStringLiteral("c"), list), -1);
    // Strips the quotes in place, so entries keep their positions.
    DequoteStrings(list, u'\'');
    EXPECT_EQ(list[1], QStringLiteral("b"));
}

TEST_F(SqlCreatorTest, DateFormatsReachTheStatementOnlyAsCheckedEscapedLiterals)
{
    Columns({{"ID", ftInteger}, {"BORN", ftTimeStamp}});
    // Returns just the expression written for BORN. The old format is cleared first so that one
    // entry for the column remains; the section starts behind the ID marker, and chopped(2) takes
    // off the closing ") ".
    auto expression = [&](const QString& format) {
        table.DateFormats.Clear();
        table.DateFormats.Add(QStringLiteral("BORN=") + format);
        return creator.GetSql().section(QStringLiteral("values (:p_ID_0,"), 1).chopped(2);
    };
    // Without a known format the marker stands alone, with no conversion call around it.
    EXPECT_EQ(expression(QStringLiteral("Auto Detect")), QStringLiteral(":p_BORN_0"));
    EXPECT_EQ(expression(QString()), QStringLiteral(":p_BORN_0"));
    // The format is translated on its way into the literal: upper case, T becomes a blank, fff
    // becomes FF3 and the zone part TZR is dropped.
    EXPECT_EQ(expression(QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR")),
              QStringLiteral("TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD HH24:MI:SS.FF3','en_US')"));
    EXPECT_EQ(expression(QStringLiteral("ISODate")),
              QStringLiteral("TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD HH24:MI:SS.FF3','en_US')"));
    EXPECT_EQ(expression(QStringLiteral("Excel DateTime")),
              QStringLiteral("TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD HH24:MI:SS','en_US')"));
    // A quote inside the format is doubled, so it stays part of the literal.
    EXPECT_EQ(expression(QStringLiteral("yyyy'mm")), QStringLiteral("TIMESTAMP_FORMAT(:p_BORN_0,'YYYY''MM','en_US')"));
    // The message shows the format in upper case, so the check sees the translated text and not
    // the one typed in.
    EXPECT_EQ(ErrorOf([&] { expression(QStringLiteral("yyyy') || (select 1")); }),
              QStringLiteral("The date format of column BORN is not valid: YYYY') || (SELECT 1"));
    EXPECT_EQ(ErrorOf([&] { expression(QStringLiteral("yyyy\n-- x")); }),
              QStringLiteral("The date format of column BORN is not valid: YYYY\n-- X"));

    // Every format the user can choose passes the check.
    for (const QString& format : table.DateFormatParser().FormatNames())
        EXPECT_EQ(ErrorOf([&] { expression(format); }), QStringLiteral("(no error)")) << format.toStdString();
}

TEST_F(SqlCreatorTest, LiteralValuesForSqlFiles)
{
    OrderColumns();
    table.NullIfs.Add(QStringLiteral("NAME=NONE"));
    table.NullIfs.Add(QStringLiteral("AMOUNT=-1"));
    table.LoadType = QStringLiteral("Append");
    // One statement serves all cases: replacing the markers returns a new text and leaves this one
    // as it was.
    const QString sql = creator.GetSql();
    // Values follow the order of OrderColumns: ID, NAME, BORN, AMOUNT, BIG, OK.
    struct TCase {
        QStringList Values;
        const char* Expected;
    };
    // In the first case 9007199254740993 is 2^53 + 1, which a double cannot hold. It comes out
    // unchanged only if a large integer never passes through floating point. The thousands comma
    // of the decimal goes, and "yes" becomes 1.
    const TCase cases[] = {
        {{"1", "O'Brien", "2024-02-29", "(1,234.50)", "9007199254740993", "yes"},
         "(1,'O''Brien',TIMESTAMP_FORMAT('2024-02-29','YYYY-MM-DD','en_US'),1234.50,9007199254740993,1)"},
        // SQL NULL; a date that reads as NULL loses its whole conversion call.
        {{"2", QString(), QString(), QString(), QString(), QString()}, "(2,null,null,null,null,null)"},
        // A text "null" is a text; zero dates and "-", "--" and "" of numbers are NULL.
        {{"3", "null", "0000-00-00 00:00:00.0", "-", "--", ""}, "(3,'null',null,null,null,null)"},
        // NULLIF texts (any case) give NULL; 1900-01-01 is a date.
        {{"4", "none", "1900-01-01", "-1", "n/a", "no"},
         "(4,null,TIMESTAMP_FORMAT('1900-01-01','YYYY-MM-DD','en_US'),null,null,0)"},
        // Line breaks become blanks; a value holding a marker is never substituted into.
        {{"5", "a\r\nb :p_BORN_0 ':p_ID_0'", "1899-12-30", "0.000001", "-9223372036854775808", "y"},
         "(5,'a  b :p_BORN_0 '':p_ID_0''',TIMESTAMP_FORMAT('1899-12-30','YYYY-MM-DD','en_US'),0.000001,"
         "-9223372036854775808,1)"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Values(sql, c.Values), QStringLiteral("  values ") + QString::fromUtf8(c.Expected) + u' ')
            << c.Expected;

    // A number column takes only numbers into the text.
    EXPECT_EQ(ErrorOf([&] {
                  Values(sql, {"6", "x", "", "1); drop table x", "", ""});
              }),
              QStringLiteral("'1); drop table x' is not a valid floating point value"));

    // Binary values become the bytes DB2 stores: its hexadecimal binary
    // literal, through BLOB() for a large object.
    Columns({{"ID", ftInteger}, {"RAW", ftVarBytes}, {"FIXED", ftBytes}, {"PIC", ftBlob}});
    // The columns have changed, so the statement must be built again; the earlier one holds
    // markers of columns that are gone.
    const QString binary = creator.GetSql();
    // Hex digits are put in upper case. An empty text gives the empty binary value BX'', unlike a
    // number column, where it gives null.
    EXPECT_EQ(Values(binary, {"1", "00ff10", "", "CAFE"}),
              QStringLiteral("  values (1,BX'00FF10',BX'',BLOB(BX'CAFE')) "));
    // The text fails on both counts: x is no hexadecimal digit, and three characters do not make
    // whole bytes.
    EXPECT_EQ(ErrorOf([&] {
                  Values(binary, {"2", "0x1", "", ""});
              }),
              QStringLiteral("The value of a binary column must be hexadecimal digits, two a byte."));
}

TEST_F(SqlCreatorTest, WithoutFieldTypesTheSampleDecidesDateAndNumberColumns)
{
    // Names alone are set, no field types, so the creator has nothing but the sample to judge by.
    table.FieldNames = TStringList{QStringLiteral("BORN"), QStringLiteral("AMOUNT"), QStringLiteral("CODE")};
    // The findings are written into the table structure, where GetSql later picks them up. AMOUNT
    // has a number in both rows. CODE has "A" in the second, so it counts as text, and its 007 is
    // later quoted and keeps its zeros.
    creator.ReadSourceSample({{"2024-02-29", "12.5", "007"}, {"2024-03-01", "7", "A"}});
    EXPECT_EQ(table.DateFormats.Text(), QStringLiteral("BORN=YYYY-MM-DD\r\n"));
    EXPECT_EQ(table.NumericSampleFields.Items(), QStringList{QStringLiteral("AMOUNT")});
    const QString sql = creator.GetSql();
    EXPECT_EQ(sql.section(QStringLiteral("\r\n"), 1),
              QStringLiteral("  values (TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD','en_US'),:p_AMOUNT_0,:p_CODE_0) "));
    // A number goes in unquoted and in its own spelling: 1e3 is not rewritten as 1000.
    EXPECT_EQ(Values(sql, {"2024-12-31", "1e3", "007"}),
              QStringLiteral("  values (TIMESTAMP_FORMAT('2024-12-31','YYYY-MM-DD','en_US'),1e3,'007') "));
}

TEST_F(SqlCreatorTest, ValueTestsOfTheWriter)
{
    OrderColumns();
    table.NullIfs.Add(QStringLiteral("NAME=none"));
    creator.GetSql();
    // The null text is compared without regard to case, the column name with regard to it.
    EXPECT_TRUE(creator.IsNullValue(QStringLiteral("NAME"), QStringLiteral("NONE")));
    EXPECT_FALSE(creator.IsNullValue(QStringLiteral("name"), QStringLiteral("NONE"))); // another column
    EXPECT_TRUE(creator.IsNullValue(1, QStringLiteral("None")));
    // The trailing blank counts, so this is another text than "none".
    EXPECT_FALSE(creator.IsNullValue(1, QStringLiteral("nonE ")));
    EXPECT_FALSE(creator.IsNullValue(0, QStringLiteral("none")));

    // This test knows no column. It takes a lower-case "null" as NULL, although a text column
    // keeps that word as text, as the third case of the literal values shows.
    for (const char* text : {"", "null", "N/A", "n/a", "N/a", "0000-00-00 00:00:00.0", "00-00-0000", "0/0/0 0:0:0.0"})
        EXPECT_TRUE(TSqlCreator::IsNullLike(QString::fromLatin1(text))) << text;
    // Of the spellings of null tried here, the upper-case one is an ordinary value, unlike N/A,
    // which matches in any case.
    for (const char* text : {"1900-01-01", "1900-01-01 00:00:00", "1899-12-30", "1899-12-30 00:00:00", "NULL", "x"})
        EXPECT_FALSE(TSqlCreator::IsNullLike(QString::fromLatin1(text))) << text;

    // The T becomes a blank, and the time stays although the column's format is a date without
    // time.
    EXPECT_EQ(creator.FormatDateValue(QStringLiteral("BORN"), QStringLiteral("2024-02-29T10:11:12")),
              QStringLiteral("2024-02-29 10:11:12"));
    // The number format of a column is that of its first value.
    EXPECT_EQ(creator.ParseNumber(3, QStringLiteral("1.234,5"), QStringLiteral("DB")), QStringLiteral("1234.5"));
    EXPECT_EQ(creator.ParseNumber(3, QStringLiteral("2,5"), QStringLiteral("DB")), QStringLiteral("2.5"));
    EXPECT_EQ(creator.GetFieldType(3), ftBCD);
    EXPECT_TRUE(creator.IsNumericColumn(3));
    EXPECT_TRUE(creator.IsDateColumn(2));
    EXPECT_FALSE(creator.HasLobColumns());
}

} // namespace
