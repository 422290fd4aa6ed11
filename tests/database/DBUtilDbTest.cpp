/*
 * Checks that GetFieldValueText gives fixed texts that depend neither on the default locale nor on
 * the local time zone. Each test changes one of these settings, selects literals, so that no table
 * is needed, and compares the texts field by field.
 */
#include "database/dialect/UDBUtil.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestUtil.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class DBUtilDbTest : public DbTest {
protected:
    void TearDown() override
    {
        // The default locale belongs to the whole process, so it is put back even after a failed
        // test.
        QLocale::setDefault(QLocale::c());
        DbTest::TearDown();
    }
};

TEST_F(DBUtilDbTest, FieldValueTextsAreFixedForms)
{
    // A locale whose time separator is "." must not reach the texts.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    TUniQuery query(&Db());
    // The number of fraction digits follows the column: a plain timestamp shows six, timestamp(3)
    // turns .5 into .500.
    query.SetSQL(
        QStringLiteral("select date '2024-02-29', time '07:05:09', timestamp '2024-02-29 07:05:09.000050',"
                       " cast(timestamp '2024-02-29 07:05:09.5' as timestamp(3)), cast(null as date), 42, 'text'"));
    query.Open();
    const QStringList expected = {QStringLiteral("2024-02-29"),
                                  QStringLiteral("07:05:09"),
                                  QStringLiteral("2024-02-29 07:05:09.000050"),
                                  QStringLiteral("2024-02-29 07:05:09.500"),
                                  QString(),
                                  QStringLiteral("42"),
                                  QStringLiteral("text")};
    ASSERT_EQ(query.FieldCount(), expected.size());
    for (int i = 0; i < query.FieldCount(); ++i)
        EXPECT_EQ(GetFieldValueText(query.Fields(i)), expected[i]) << i;
    // The comparison in the loop would also accept an empty text for NULL.
    EXPECT_TRUE(GetFieldValueText(query.Fields(4)).isNull());
    EXPECT_EQ(query.Fields(0).DataType(), ftDate);
    EXPECT_EQ(query.Fields(1).DataType(), ftTime);
    EXPECT_EQ(query.Fields(2).DataType(), ftTimeStamp);
}

TEST_F(DBUtilDbTest, DateAndTimeTextsAreTheValuesOwnWhateverTheLocalTimeZone)
{
    // Summer time began at midnight of 2018-11-04 there: that day has no
    // local 00:00. DB2 takes 24:00:00 as the end of a day.
    TimeZoneScope zone("America/Sao_Paulo");
    TUniQuery query(&Db());
    // 00:30 falls into the skipped hour as well, and 24:00:00 is beyond what QTime can hold, so a
    // detour through local time or QTime would lose these values.
    query.SetSQL(QStringLiteral("select date '2018-11-04', time '24:00:00', timestamp '2018-11-04 00:30:00'"));
    query.Open();
    EXPECT_EQ(GetFieldValueText(query.Fields(0)), QStringLiteral("2018-11-04"));
    EXPECT_EQ(GetFieldValueText(query.Fields(1)), QStringLiteral("24:00:00"));
    EXPECT_EQ(GetFieldValueText(query.Fields(2)), QStringLiteral("2018-11-04 00:30:00.000000"));
}

} // namespace
