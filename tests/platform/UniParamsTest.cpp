// Parameter values: their data types follow the setters, and their texts
// never depend on the locale.
#include "platform/cli/UniParams.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Checks the value and parameter classes without a database. TUniValue is given values through its
// setters, by stream and as text, and its type and text are compared; TUniParams is given lists of
// names, and must keep a value when a later list holds the same name.
TEST(UniParamsTest, SettersChooseTheDataTypeAndTextsAreFixed)
{
    QLocale::setDefault(QLocale(QLocale::German)); // "," decimal point: must not matter
    TUniValue v;
    v.SetAsFloat(0.1);
    EXPECT_EQ(v.DataType(), ftFloat);
    EXPECT_EQ(v.AsString(), "0.1");
    // Written as a subtraction because the positive number 9223372036854775808 does not fit a long
    // long.
    v.SetAsLargeInt(-9223372036854775807LL - 1);
    EXPECT_EQ(v.AsString(), "-9223372036854775808");
    // The last member counts milliseconds: 50 becomes .050000, filled to six digits.
    v.SetAsSQLTimeStamp(TSQLTimeStamp{2024, 1, 2, 3, 4, 5, 50});
    EXPECT_EQ(v.AsString(), "2024-01-02 03:04:05.050000");
    v.SetAsDate(QDate(2024, 2, 29));
    EXPECT_EQ(v.AsString(), "2024-02-29");
    // The length is given because the first byte is zero and would end the text.
    v.SetAsBlob(QByteArray("\x00\xff", 2));
    EXPECT_EQ(v.AsString().toLatin1(), QByteArray("\x00\xff", 2));
    // The default locale is process-wide and would reach later tests.
    QLocale::setDefault(QLocale::c());

    // Text keeps a character type and replaces any other.
    v.SetDataType(ftFixedChar);
    v.SetAsString(QStringLiteral("x"));
    EXPECT_EQ(v.DataType(), ftFixedChar);
    v.SetDataType(ftInteger);
    v.SetAsString(QStringLiteral("x"));
    EXPECT_EQ(v.DataType(), ftString);
    // With 31 digits the number fits neither a 64-bit integer nor a double exactly.
    v.SetValueAs(ftBCD, QStringLiteral("1234567890123456789012345678901"));
    EXPECT_EQ(v.DataType(), ftBCD);
    EXPECT_EQ(v.AsString(), "1234567890123456789012345678901");

    // Clearing keeps the type: a typed NULL.
    v.Clear();
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.DataType(), ftBCD);
    EXPECT_TRUE(v.AsString().isNull());
}

TEST(UniParamsTest, StreamsLoadAsTheirType)
{
    QBuffer utf16;
    const QString text = QStringLiteral("Grüße");
    // size() counts UTF-16 units of two bytes each.
    utf16.setData(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    utf16.open(QIODevice::ReadOnly);
    TUniValue v;
    v.LoadFromStream(utf16, ftWideMemo);
    EXPECT_EQ(v.AsString(), text);
    EXPECT_EQ(v.DataType(), ftWideMemo);

    EXPECT_THROW(v.SetStream(std::make_shared<QBuffer>(), ftMemo), Exception);
}

TEST(UniParamsTest, ParametersByExactNameKeepValuesAcrossNewText)
{
    TUniParams params;
    // A repeated name yields one parameter, at its first place.
    params.Assign({"a", "B", "a"});
    EXPECT_EQ(params.Names(), (QStringList{"a", "B"}));
    params.ParamByName("a").SetAsInteger(5);
    // FindParam answers a missing name with null, ParamByName with an exception.
    EXPECT_EQ(params.FindParam("A"), nullptr);
    try {
        params.ParamByName("b");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Parameter 'b' not found");
    }
    // a moves to second place with its 5, and B is gone.
    params.Assign({"c", "a"});
    EXPECT_EQ(params.Names(), (QStringList{"c", "a"}));
    EXPECT_EQ(params.ParamByName("a").AsString(), "5");
    params.SetValueCount(3);
    // Values count from 0, so 2 is the last of three.
    params.ParamByName("a").Values(2).SetAsInteger(7);
    EXPECT_EQ(params.ParamByName("a").ValueCount(), 3);
    EXPECT_EQ(params.ParamByName("a").Values(2).AsString(), "7");
}

} // namespace
