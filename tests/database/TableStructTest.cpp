/*
 * Checks how TTableStruct keeps its settings and fills them from sample rows. SetFieldNames gives
 * the written columns, and each sample value belongs to the column at the same position. The three
 * sampling methods then put what they detect into DateFormats, NumericSampleFields or FieldTypes.
 * They differ in what an empty sample does, but a row with too few values raises an error naming
 * the first column that has none.
 */
#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

TSampleRows Rows(std::initializer_list<QStringList> rows)
{
    return TSampleRows(rows);
}

} // namespace

TEST(TableStruct, ClearKeepsTheKindAndItsParser)
{
    TTableStruct table;
    EXPECT_TRUE(table.DBType().isEmpty());
    EXPECT_TRUE(table.LoadType.isEmpty());
    EXPECT_EQ(table.DateFormatParser().ClassName(), u"TDateFormatParser");

    RegisterDB2Classes();
    table.SetDBType(QStringLiteral("DB2"));
    EXPECT_EQ(table.DateFormatParser().ClassName(), u"TDB2DateFormatParser");
    // The address is kept to show that the same parser object survives: neither setting the same
    // kind again nor Clear may replace it, or pointers held by callers would dangle.
    TDateFormatParser* parser = &table.DateFormatParser();
    table.SetDBType(QStringLiteral("DB2"));
    EXPECT_EQ(&table.DateFormatParser(), parser);

    table.SchemaName = QStringLiteral("S");
    table.TableName = QStringLiteral("T");
    table.UpdateKey = QStringLiteral("ID");
    table.SetFieldNames(TStringList{QStringLiteral("ID")});
    table.FieldTypes.insert(QStringLiteral("ID"), ftInteger);
    table.DateFormats.Add(QStringLiteral("ID=auto detect"));
    table.NullIfs.Add(QStringLiteral("ID=-"));
    table.Clear();
    // Cleared is not the same as new: a fresh structure has an empty LoadType, while Clear sets it
    // to "Replace".
    EXPECT_EQ(table.LoadType, u"Replace");
    EXPECT_TRUE(table.SchemaName.isEmpty() && table.TableName.isEmpty() && table.UpdateKey.isEmpty());
    EXPECT_TRUE(table.FieldNames.IsEmpty() && table.DateFormats.IsEmpty() && table.NullIfs.IsEmpty());
    EXPECT_TRUE(table.FieldTypes.isEmpty());
    EXPECT_EQ(table.DBType(), u"DB2");
    EXPECT_EQ(&table.DateFormatParser(), parser);
}

TEST(TableStruct, FieldTypesByName)
{
    TTableStruct table;
    table.SetFieldNames(TStringList{QStringLiteral("ID"), QStringLiteral("Born")});
    table.FieldTypes.insert(QStringLiteral("ID"), ftInteger);
    table.FieldTypes.insert(QStringLiteral("Born"), ftTimeStamp);
    EXPECT_EQ(table.GetFieldTypeList(),
              TStringList({QStringLiteral("ID=ftInteger"), QStringLiteral("Born=ftTimeStamp")}));
    EXPECT_TRUE(table.IsDateTimeField(QStringLiteral("Born")));
    EXPECT_FALSE(table.IsDateTimeField(QStringLiteral("ID")));
    // Names are matched with case here, and an unknown one raises an error instead of counting as
    // no date column.
    EXPECT_EQ(ErrorOf([&] { table.IsDateTimeField(QStringLiteral("born")); }), u"Item not found");

    EXPECT_FALSE(table.HasAutoDetectDateFormat());
    table.DateFormats.Add(QStringLiteral("Born=yyyy-mm-dd"));
    EXPECT_FALSE(table.HasAutoDetectDateFormat());
    // The mark itself is matched without case, and it counts even on ID, whose type is ftInteger.
    table.DateFormats.Add(QStringLiteral("ID=Auto Detect"));
    EXPECT_TRUE(table.HasAutoDetectDateFormat());
}

TEST(TableStruct, ReadSourceSampleDetectsColumnsMarkedAutoDetect)
{
    TTableStruct table;
    table.SetFieldNames(
        TStringList{QStringLiteral("ID"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});
    // Only marked columns may change. D2 keeps dd/mm/yyyy although its samples "x" and "y" are no
    // dates, and D3, whose samples are empty and "N/A", falls back to the full date and time
    // format.
    table.DateFormats.SetText(QStringLiteral("D1=auto detect\nD2=dd/mm/yyyy\nD3=Auto Detect\nGone=auto detect"));
    const TSampleRows rows = Rows({{"1", "13/04/2024", "x", ""}, {"2", "03/04/2024", "y", "N/A"}});

    // An empty sample leaves the marks in place, so detection can still run later.
    table.ReadSourceSample({});
    EXPECT_EQ(table.DateFormats.Values(QStringLiteral("D1")), u"auto detect");

    table.ReadSourceSample(rows);
    EXPECT_EQ(table.DateFormats.Text(),
              u"D1=mm/dd/yyyy\r\nD2=dd/mm/yyyy\r\nD3=yyyy-mm-dd hh24:mi:ss\r\n"
              u"Gone=auto detect\r\n"); // a column that is not written names no sample column

    table.SetFieldNames(TStringList{QStringLiteral("Col"), QStringLiteral("COL")});
    table.DateFormats.SetText(QStringLiteral("COL=auto detect"));
    // The names differ only in case, and COL is at position 1. Matching without case could pick
    // position 0 and read 13/04/2024 instead.
    table.ReadSourceSample(Rows({{"13/04/2024", "2024-03-15"}}));
    // DB2 keeps delimited names case-sensitive: COL is its own column.
    EXPECT_EQ(table.DateFormats.Text(), u"COL=yyyy-mm-dd\r\n");

    table.SetFieldNames(TStringList{QStringLiteral("ID"), QStringLiteral("D1")});
    table.DateFormats.SetText(QStringLiteral("D1=auto detect"));
    EXPECT_EQ(ErrorOf([&] {
                  table.ReadSourceSample(Rows({{"1"}, {"2"}}));
              }),
              u"TTableStruct.ReadSourceSample, FieldName: D1 FieldIndex: 1 >  Source Column Count: 1 - 1");
}

TEST(TableStruct, ReadSourceSampleForNToNFindsDateAndNumericColumns)
{
    TTableStruct table;
    table.SetFieldNames(TStringList{QStringLiteral("ID"), QStringLiteral("Amount"), QStringLiteral("Born"),
                                    QStringLiteral("Code"), QStringLiteral("Stamp"), QStringLiteral("Ym")});
    // These leftovers show that a sample with rows replaces both lists, while an empty one leaves
    // them as they are.
    table.DateFormats.Add(QStringLiteral("Old=yyyy"));
    table.NumericSampleFields.Add(QStringLiteral("Old"));

    table.ReadSourceSampleForNToN({});
    EXPECT_EQ(table.DateFormats.Count(), 1);

    // Empty values and "N/A" do not count against a column, so Amount with 12, 3.5 and "N/A" is
    // still numeric. Days 13 and 14 can only be read as dd/mm, and the .123 in Stamp adds ".fff"
    // to its format.
    table.ReadSourceSampleForNToN(Rows({
        {"1", "12", "13/04/2024", "abc", "2024-03-15 10:00:00.123", "202403"},
        {"2", "3.5", "14/04/2024", "N/A", "", ""},
        {"", "N/A", "", "", "", ""},
    }));
    EXPECT_EQ(table.DateFormats.Text(), u"Born=dd/mm/yyyy\r\nStamp=yyyy-mm-dd hh24:mi:ss.fff\r\n");
    // Excel serials and "yyyymm" are no date columns, but may be numbers.
    EXPECT_EQ(table.NumericSampleFields.Items(), QStringList({"ID", "Amount", "Ym"}));

    table.SetFieldNames(TStringList{QStringLiteral("D"), QStringLiteral("d")});
    table.ReadSourceSampleForNToN(Rows({{"13/04/2024", "abc"}}));
    EXPECT_EQ(table.DateFormats.Text(), u"D=dd/mm/yyyy\r\n");

    table.SetFieldNames(TStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(ErrorOf([&] {
                  table.ReadSourceSampleForNToN(Rows({{"1", "2"}}));
              }),
              u"TTableStruct.ReadSourceSampleForNToN, FieldName: C FieldIndex: 2 >  Source Column Count: 2 - 1");
}

TEST(TableStruct, ReadSourceSampleForFieldTypesGuessesEachColumn)
{
    TTableStruct table;
    table.SetFieldNames(TStringList{QStringLiteral("Id"), QStringLiteral("Count"), QStringLiteral("Price"),
                                    QStringLiteral("Born"), QStringLiteral("Stamp"), QStringLiteral("Note"),
                                    QStringLiteral("Code"), QStringLiteral("Ym")});
    table.FieldTypes.insert(QStringLiteral("Old"), ftBlob);

    // Here an empty sample does have an effect: all eight columns become ftString and the leftover
    // "Old" goes.
    table.ReadSourceSampleForFieldTypes({});
    EXPECT_EQ(table.FieldTypes.size(), 8);
    EXPECT_EQ(table.GetFieldTypeList().Values(QStringLiteral("Note")), u"ftString");

    const QString note(256, u'x');
    // One value can widen a whole column. Price holds 12, 7 and 3.5 and becomes ftFloat, while
    // Count, with "N/A" in place of 3.5, stays ftInteger. A single note of 256 characters makes
    // Note ftMemo although the next is short. Fractions of a second turn Stamp into ftTimeStamp,
    // where Born is ftDateTime.
    table.ReadSourceSampleForFieldTypes(Rows({
        {"1", "12", "12", "13/04/2024", "2024-03-15 10:00:00.123", note, "abc", "202403"},
        {"2", "7", "7", "14/04/2024", "2024-03-15 10:00:01.456", "short", "N/A", "202404"},
        {"3", "N/A", "3.5", "", "", "", "", ""},
    }));
    EXPECT_EQ(table.GetFieldTypeList().Text(),
              u"Id=ftInteger\r\nCount=ftInteger\r\nPrice=ftFloat\r\nBorn=ftDateTime\r\nStamp=ftTimeStamp\r\n"
              u"Note=ftMemo\r\nCode=ftString\r\nYm=ftInteger\r\n");
    EXPECT_FALSE(table.FieldTypes.contains(QStringLiteral("Old")));

    // The one value serves Id at index 0, so Count at index 1 is the first column without one.
    EXPECT_EQ(
        ErrorOf([&] { table.ReadSourceSampleForFieldTypes(Rows({{"1"}})); }),
        u"TTableStruct.ReadSourceSampleForFieldTypes, FieldName: Count FieldIndex: 1 >  Source Column Count: 1 - 1");
}
