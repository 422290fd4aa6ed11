/*
 * Checks the functions that judge a column by its sample values, and the one that judges a field
 * type. The sample tests build their rows with Column(), which makes one single-field row per
 * value, so index 0 is the valid column and 1 or -1 stand for an index out of range.
 */
#include "database/dialect/UDataTypeUtil.h"

#include <gtest/gtest.h>

namespace {

TSampleRows Column(std::initializer_list<QString> values)
{
    TSampleRows rows;
    for (const QString& value : values)
        rows << QStringList{value};
    return rows;
}

} // namespace

TEST(DataTypeUtil, NumberTextIsTheWholeInvariantNumber)
{
    // Leading blanks and a plus sign are accepted, but a trailing blank is not, as "12 " in the
    // next list shows.
    for (const char* text : {"12", "-3.5", "  +1e5", "1E-3", ".5", "5.", "0"})
        EXPECT_TRUE(IsNumberText(QString::fromUtf8(text))) << text;
    for (const char* text : {"", " ", "-", "1,5", "1e", "12 ", "abc", "0x1F", "1.2.3", "١٢", "e5"})
        EXPECT_FALSE(IsNumberText(QString::fromUtf8(text))) << text;
}

TEST(DataTypeUtil, ColumnTestsSkipEmptyAndNotApplicableValues)
{
    EXPECT_TRUE(IsNumberColumn(Column({"12", "N/A", "", "3.5", "n/a"}), 0));
    // Skipped values prove nothing: with no other value left, the answer is false.
    EXPECT_FALSE(IsNumberColumn(Column({"N/A", "", "n/a"}), 0));
    EXPECT_FALSE(IsIntegerColumn(Column({"N/A", ""}), 0));
    EXPECT_FALSE(IsNumberColumn(Column({"12", "x", "3"}), 0));
    EXPECT_FALSE(IsNumberColumn({}, 0));
    EXPECT_FALSE(IsNumberColumn(Column({"12"}), 1));
    EXPECT_FALSE(IsNumberColumn(Column({"12"}), -1));

    // Integer means 32 bits with a sign: -2147483648 is the smallest that fits, and 2147483648
    // below is one above the largest.
    EXPECT_TRUE(IsIntegerColumn(Column({"12", "7", "-2147483648"}), 0));
    EXPECT_FALSE(IsIntegerColumn(Column({"12", "3.5"}), 0));
    EXPECT_FALSE(IsIntegerColumn(Column({"2147483648"}), 0));

    EXPECT_TRUE(IsFloatColumn(Column({"12", "3.5", "1e20", "9223372036854775807"}), 0, u'.'));
    // The separator passed in is the one accepted, so the same text changes its answer with it.
    EXPECT_FALSE(IsFloatColumn(Column({"1,5"}), 0, u'.'));
    EXPECT_TRUE(IsFloatColumn(Column({"1,5", "12"}), 0, u','));
    EXPECT_FALSE(IsFloatColumn(Column({"1.5"}), 0, u','));
}

TEST(DataTypeUtil, LongTextStartsAt256Characters)
{
    const QString text255(255, u'x');
    EXPECT_FALSE(IsLongTextColumn(Column({text255, QString()}), 0));
    EXPECT_TRUE(IsLongTextColumn(Column({QStringLiteral("N/A"), text255 + u'x'}), 0));
    EXPECT_FALSE(IsLongTextColumn(Column({text255 + u'x'}), 1));
}

TEST(DataTypeUtil, DateTimeFieldTypes)
{
    for (TFieldType type : {ftDate, ftTime, ftDateTime, ftTimeStamp, ftTimeStampOffset})
        EXPECT_TRUE(IsDateTimeFieldType(type)) << FieldTypeName(type).toStdString();
    for (TFieldType type : {ftString, ftInteger, ftFloat, ftMemo, ftOraTimeStamp})
        EXPECT_FALSE(IsDateTimeFieldType(type)) << FieldTypeName(type).toStdString();
}
