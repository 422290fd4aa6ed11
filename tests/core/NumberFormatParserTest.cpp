/*
 * Checks how a number text is recognised and turned into invariant text, with "." as decimal point
 * and no grouping. Detect judges a single value for a given separator, and its result is handed to
 * Normalize, which can also apply a kind to a value that would not be recognised as that kind. The
 * table sends each text through both steps; the smaller tests cover a fixed kind and a value that
 * is too large.
 */
#include "core/formats/UNumberFormatParser.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

TEST(NumberFormatParser, DetectsAndNormalizesEachForm)
{
    struct TCase {
        // The decimal separator that settles texts which read both ways: "1,234" is 1234 with '.'
        // but 1.234 with ','. A text that is clear by itself, such as "1.234,56", gives 1234.56
        // with both.
        char Separator;
        const char* Text;
        TNumberFormat Kind;
        const char* Normalized;
    };
    // With '.', a single comma before exactly three digits groups thousands, unless only a 0
    // stands before it: "0,123" is 0.123 and "1,2345" is 1.2345. Hexadecimal needs a capital
    // letter, so "ff" stays as it is; "1E" is 30, but "1E20" has exponent digits and stays a
    // float.
    const TCase cases[] = {
        {'.', "1.234,56", nfNethedland, "1234.56"},
        {'.', "12-", nfNethedland, "-12"},
        {'.', "0,123", nfNethedland, "0.123"},
        {'.', "1,5", nfNethedland, "1.5"},
        {'.', "1,2345", nfNethedland, "1.2345"},
        {'.', "1,234", nfNormal, "1234"},
        {'.', "7,650,400", nfNormal, "7650400"},
        {'.', "1,234.56", nfNormal, "1234.56"}, // the comma before a decimal point groups thousands
        {'.', "1234.5", nfNormal, "1234.5"},
        {',', "1,234", nfNethedland, "1.234"},
        {',', "1.234,56", nfNethedland, "1234.56"},
        {',', "1234.5", nfNormal, "1234.5"},
        {',', "7,650,400", nfNormal, "7650400"},
        {'.', "Yes", nfBoolean, "1"},
        {'.', " Y ", nfBoolean, "1"},
        {'.', "TRUE", nfBoolean, "1"},
        {'.', "是", nfBoolean, "1"},
        {'.', "no", nfBoolean, "0"},
        {'.', "false", nfBoolean, "0"},
        {'.', "否", nfBoolean, "0"},
        {'.', "maybe", nfNormal, "maybe"},
        {'.', "FF", nfHex, "255"},
        {'.', "1E", nfHex, "30"},
        {'.', "FFFFFFFFFFFFF", nfHex, "4503599627370495"}, // every digit kept
        {'.', "FFFFFFFFFFFFFFFF", nfHex, "18446744073709551615"},
        {'.', "ff", nfNormal, "ff"},
        {'.', "19", nfNormal, "19"},
        {'.', "1E20", nfNormal, "1E20"}, // decimal floats are never hexadecimal
        {'.', "2E5", nfNormal, "2E5"},
        {'.', "$12.50", nfDollar, "12.50"},
        {'.', " $7", nfDollar, "7"},
        {'.', "NumberInt(5)", nfNumberInt, "5"},
        {'.', "NumberLong(123)", nfNumberLong, "123"},
        {'.', "NumberLong(\"123\")", nfNumberLong, "123"},
        {'.', "'12.5'", nfNormal, "12.5"},
        {'.', "\"1,000,000\"", nfNormal, "1000000"},
        {'.', " 42 ", nfNormal, "42"},
        {'.', "", nfNormal, ""},
    };
    for (const TCase& c : cases) {
        const TNumberFormatParser parser{QChar(c.Separator)};
        const QString text = QString::fromUtf8(c.Text);
        const TNumberFormat kind = parser.Detect(text);
        EXPECT_EQ(NumberFormatName(kind), NumberFormatName(c.Kind)) << c.Text << " with " << c.Separator;
        // The database gets the same invariant text as every other target.
        EXPECT_EQ(parser.Normalize(text, kind, TNumberFormatParser::DBTarget), QString::fromUtf8(c.Normalized))
            << c.Text;
        EXPECT_EQ(parser.Normalize(text, kind, QStringLiteral("SQL")), QString::fromUtf8(c.Normalized)) << c.Text;
    }
}

TEST(NumberFormatParser, ColumnKindAppliesToLaterValues)
{
    const TNumberFormatParser parser(u'.');
    // "10" looks like a plain decimal, but the given kind wins and it is read as hexadecimal 16.
    // Likewise, a word that is no known boolean becomes 0 under nfBoolean and raises nothing.
    EXPECT_EQ(parser.Normalize(QStringLiteral("10"), nfHex, QStringLiteral("DB")), u"16");
    EXPECT_EQ(parser.Normalize(QStringLiteral("1.5"), nfUndefined, QStringLiteral("DB")), u"1.5");
    EXPECT_EQ(parser.Normalize(QStringLiteral("maybe"), nfBoolean, QStringLiteral("DB")), u"0");
}

TEST(NumberFormatParser, HexadecimalBeyond64BitsRaises)
{
    const TNumberFormatParser parser(u'.');
    try {
        // The largest value in the table above, 18446744073709551615, just fits. This one must
        // raise and not wrap round, and the message shows the text with a "$" in front.
        parser.Normalize(QStringLiteral("1FFFFFFFFFFFFFFFF"), nfHex, QStringLiteral("DB"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"'$1FFFFFFFFFFFFFFFF' is not a valid integer value");
    }
}
