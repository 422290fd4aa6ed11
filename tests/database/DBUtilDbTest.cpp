#include "database/UDBUtil.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class DBUtilDbTest : public DbTest {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        DbTest::TearDown();
    }
};

TEST_F(DBUtilDbTest, FieldValueTextsAreFixedForms)
{
    // A locale whose time separator is "." must not reach the texts.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    TUniQuery query(&Db());
    query.SetSQL(QStringLiteral(
        "select date '2024-02-29', time '07:05:09', timestamp '2024-02-29 07:05:09.000050',"
        " cast(timestamp '2024-02-29 07:05:09.5' as timestamp(3)), cast(null as date), 42, 'text'"));
    query.Open();
    const QStringList expected = {QStringLiteral("2024-02-29"), QStringLiteral("07:05:09"),
                                  QStringLiteral("2024-02-29 07:05:09.000050"), QStringLiteral("2024-02-29 07:05:09.500"),
                                  QString(), QStringLiteral("42"), QStringLiteral("text")};
    ASSERT_EQ(query.FieldCount(), expected.size());
    for (int i = 0; i < query.FieldCount(); ++i)
        EXPECT_EQ(GetFieldValueText(query.Fields(i)), expected[i]) << i;
    EXPECT_TRUE(GetFieldValueText(query.Fields(4)).isNull());
    EXPECT_EQ(query.Fields(0).DataType(), ftDate);
    EXPECT_EQ(query.Fields(1).DataType(), ftTime);
    EXPECT_EQ(query.Fields(2).DataType(), ftTimeStamp);
}

}  // namespace
