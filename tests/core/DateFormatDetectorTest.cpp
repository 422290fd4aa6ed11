/*
 * Checks the ordered table of date patterns and the translator that turns local month names and
 * day-half designators into English. Each sample text is run through the detector and through a
 * plain loop over the table's rows, and both must give the same format name. The samples also pin
 * the order of the table, because many texts fit several rows and the first fitting row decides.
 * Translator tests pass a fixed locale, so the machine's settings play no part.
 */
#include "core/formats/UDateFormatDetector.h"
#include "core/formats/UDateLocaleTranslator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// The position of a case matters: the first 88 are compared with the table row of the same index.
// A new table row needs its example at the matching place, and extra cases belong after the first
// 88.
struct TDetectCase {
    const char* Value;
    // The expected row name, or "Cannot Detect". A text that fits several rows gets the earliest:
    // "03/04/2024" is taken as mm/dd/yyyy, while in "13/04/2024" the 13 cannot be a month, so the
    // text falls through to dd/mm/yyyy.
    const char* Format;
};

// One example a row of the table, in table order, then the cases where an
// earlier row wins, and the texts that are no date at all.
const TDetectCase kCases[] = {
    {"15/Mar/2024:10:30:00 +0100", "dd/mon/yyyy:hh24:mi:ss TZR"},
    {"Mar 15 2024 10:30AM", "mon dd yyyy hh:miAM"},
    {"03/04/2024", "mm/dd/yyyy"},
    {"2024.03.15", "yyyy.mm.dd"},
    {"13/04/2024", "dd/mm/yyyy"},
    {"15.03.2024", "dd.mm.yyyy"},
    {"15-03-2024", "dd-mm-yyyy"},
    {"15 Mar 2024", "dd mon yyyy"},
    {"Mar 15, 2024", "mon dd, yyyy"},
    {"10:30:00", "hh24:mi:ss"},
    {"Mar 15 2024 10:30:00:123PM", "mon dd yyyy hh:mi:ss:fffAM"},
    {"03-15-2024", "mm-dd-yyyy"},
    {"2024/03/15", "yyyy/mm/dd"},
    {"20240315", "yyyymmdd"},
    {"20240315103000", "yyyymmddhh24miss"},
    {"15 Mar 2024 10:30:00:123", "dd mon yyyy hh24:mi:ss:fff"},
    {"10:30:00:123", "hh24:mi:ss:fff"},
    {"10:30:00 PM", "hh24:mi:ss AM"},
    {"2024-03-15 10:30:00", "yyyy-mm-dd hh24:mi:ss"},
    {"2024-03-15 10:30", "yyyy-mm-dd hh24:mi"},
    {"20240315 10:30:00", "yyyymmdd hh24:mi:ss"},
    {"2024-03-15 10:30:00.1", "yyyy-mm-dd hh24:mi:ss.f"},
    {"2024-03-15 10:30:00.12", "yyyy-mm-dd hh24:mi:ss.ff"},
    {"2024-03-15 10:30:00.123", "yyyy-mm-dd hh24:mi:ss.fff"},
    {"2024-03-15T10:30:00.123", "yyyy-mm-ddThh24:mi:ss.fff"},
    {"2024/03/15 10:30:00.123", "yyyy.mm.dd hh24:mi:ss.fff"}, // a bare "." there matches any character
    {"2024 03 15 10:30:00", "yyyy mm dd hh24:mi:ss"},
    {"03/15/24", "mm/dd/yy"},
    {"24.03.15", "yy.mm.dd"},
    {"15/03/24", "dd/mm/yy"},
    {"31.12.99", "dd.mm.yy"},
    {"15-03-24", "dd-mm-yy"},
    {"15 Mar 24", "dd mon yy"},
    {"Mar 15, 24", "mon dd, yy"},
    {"03-15-24", "mm-dd-yy"},
    {"99/12/31", "yy/mm/dd"},
    {"240315", "yymmdd"},
    {"202403", "yyyymm"},
    {"2024-03", "yyyy-mm"},
    {"03/15/24 10:30:00 PM", "mm/dd/yy hh:mi:ss AM"},
    {"2024-03-15", "yyyy-mm-dd"},
    {"15/03/2024 10:30:00", "dd/mm/yyyy hh24:mi:ss"},
    {"03.15.2024 10.30.00", "mm.dd.yyyy hh24.mi.ss"},
    {"2024/03/15 10:30", "yyyy/mm/dd hh24:mi"},
    {"15/03/2024 10:30", "dd/mm/yyyy hh24:mi"},
    {"15-MAR-24", "dd-mon-yy"},
    {"2024/03/15 PM 10:30:00", "yyyy/mm/dd AM hh:mi:ss"},
    {"2024-03-15 PM 10:30:00", "yyyy-mm-dd AM hh:mi:ss"},
    {"2024-03-15-10.30.00.123456", "yyyy-mm-dd-hh24.mi.ss.ffffff"},
    {"2024-03-15 10:30:00.123456", "yyyy-mm-dd hh24:mi:ss.ffffff"},
    {"2024-03-15 10:30:00.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff"},
    {"2024-03-15 10:30:00.123456789", "yyyy-mm-dd hh24:mi:ss.fffffffff"},
    {"2024-03-15 10:30:00.1234567 +01:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR"},
    {"2024-03-15 10:30:00.123456+01:00", "yyyy-mm-dd hh24:mi:ss.ffffffTZR"},
    {"Fri, 15 Mar 2024", "dy, dd mon yyyy"},
    {"Fri, 15 Mar 2024 10:30:00 +0100", "dy, dd mon yyyy hh24:mi:ss TZR"},
    {"Fri Mar 15 2024 10:30:00 GMT+0100", "dy mon dd yyyy hh24:mi:ss GMTTZR"},
    {"Fri Mar 15 10:30:00 +0100 2024", "dy mon dd hh24:mi:ss TZR yyyy"},
    {"ISODate(\"2024-03-15T10:30:00.000Z\")", "ISODate"},
    {"2024-03-15 10:30:00-03", "yyyy-mm-dd hh24:mi:ssTZR"},
    {"2024-03-15 10:30:00Z", "yyyy-mm-dd hh24:mi:ssZ"},
    {"2024-03-15T10:30:00Z", "yyyy-mm-ddThh24:mi:ssZ"},
    {"2024-03-15T10:30:00.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
    {"2024-03-15T10:30:00.123456Z", "yyyy-mm-ddThh24:mi:ss.ffffffZ"},
    {"2024-03-15T10:30:00.123456", "yyyy-mm-ddThh24:mi:ss.ffffff"},
    {"2024-03-15T10:30:00", "yyyy-mm-ddThh24:mi:ss"},
    {"2024-03-15T10:30:00+01:00", "yyyy-mm-ddThh24:mi:ssTZR"},
    {"2024-03-15T10:30:00.123+01:00", "yyyy-mm-ddThh24:mi:ss.fffTZR"},
    {"15.03.2024.", "dd.mm.yyyy."},
    {"15.03.2024. 10:30:00", "dd.mm.yyyy. hh24:mi:ss"},
    {"15.03.2024 10:30:00", "dd.mm.yyyy hh24:mi:ss"},
    {"2024/03/15 10:30:00", "yyyy/mm/dd hh24:mi:ss"},
    {"03/15/24 10:30:00", "mm/dd/yy hh24:mi:ss"},
    {"15-03-24 10:30", "dd-mm-yy hh24:mi"},
    {"03/15/2024 10:30:00 PM", "mm/dd/yyyy hh:mi:ss AM"},
    {"15/03/2024 10:30:00 PM", "dd/mm/yyyy hh:mi:ss AM"},
    {"03/15/24 10:30 PM", "mm/dd/yy hh:mi AM"},
    {"15/03/2024 10.30", "dd/mm/yyyy hh24.mi"},
    {"2024_03_15_10:30:00", "yyyy_mm_dd_hh24:mi:ss"},
    {"2024_03_15 10:30:00", "yyyy_mm_dd hh24:mi:ss"},
    {"2024_03_15 10_30_00", "yyyy_mm_dd hh24_mi_ss"},
    {"2024:03:15", "yyyy:mm:dd"},
    {"2024:03:15 10:30:00", "yyyy:mm:dd hh24:mi:ss"},
    {"2024:03:15 10:30:00+01:00", "yyyy:mm:dd hh24:mi:ssTZR"},
    {"2024-03-15 10:30:00 UTC", "yyyy-mm-dd hh24:mi:ss UTC"},
    {"0.25", "Excel Time"},
    {"45000", "Excel Date"},
    {"45000.25", "Excel DateTime"},

    // Earlier rows win, letter case and quoting do not matter.
    {"2024", "Excel Date"},
    {"15.03.24", "yy.mm.dd"},
    {"2024-03-15t10:30:00.123z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
    {"isodate(\"2024-03-15T10:30:00Z\") trailing", "ISODate"},
    {"  2024-03-15 \t", "yyyy-mm-dd"},
    {"\"2024-03-15\"", "yyyy-mm-dd"},
    {"'2024-03-15'", "yyyy-mm-dd"},
    {"\"'15-Mar-24'\"", "dd-mon-yy"},
    {"\"2024-03-15", "Cannot Detect"}, // no closing quote: nothing is unwrapped

    // No date.
    {"10:30", "Cannot Detect"},
    {"", "Cannot Detect"},
    {"abc", "Cannot Detect"},
    {"2024-13-15", "Cannot Detect"},
    {"123456789", "Cannot Detect"},
    {"٢٠٢٤-٠٣-١٥", "Cannot Detect"}, // digits are ASCII digits only
};

// The first row whose own pattern matches, tried one by one as the table
// reads: what the single combined match must reproduce.
QString DetectRowByRow(const QString& value)
{
    // Compiled on the first call and kept for later ones, since the function runs once for every
    // sample and would otherwise rebuild all the expressions each time.
    static const QList<QRegularExpression> rows = [] {
        QList<QRegularExpression> list;
        for (int row = 0; row < TDateFormatDetector::RowCount(); ++row) {
            const QString& pattern = TDateFormatDetector::RowPattern(row);
            // Rows must match the whole text, except ISODate, which is tied only to the start;
            // that is why "isodate(...) trailing" is still detected. The group around the pattern
            // keeps \A in force for every alternative the pattern may contain, not just the first.
            list << QRegularExpression(TDateFormatDetector::RowFormatName(row) == u"ISODate"
                                           ? QStringLiteral("\\A(?:%1)").arg(pattern)
                                           : QRegularExpression::anchoredPattern(pattern));
        }
        return list;
    }();
    // The patterns see the text prepared by ExaminedText, not the raw value. Blanks around a date
    // or a pair of quotes would otherwise defeat patterns anchored at both ends.
    const QString text = TDateFormatDetector::ExaminedText(value);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].match(text).hasMatch())
            return TDateFormatDetector::RowFormatName(row);
    // Reached only when no row matched, which is also the expected result for an empty text.
    return TDateFormatDetector::CannotDetect;
}

} // namespace

TEST(DateFormatDetector, TableHas88RowsEachNamedOnce)
{
    // A wrong count ends the test at once. Other checks rely on this number too, such as the
    // format lists of the parser, which hold one entry per row.
    ASSERT_EQ(TDateFormatDetector::RowCount(), 88);
    QStringList names;
    for (int row = 0; row < TDateFormatDetector::RowCount(); ++row) {
        // Format names serve as keys elsewhere, so a repeated name would make two rows impossible
        // to tell apart.
        EXPECT_FALSE(names.contains(TDateFormatDetector::RowFormatName(row)));
        names << TDateFormatDetector::RowFormatName(row);
        // An invalid QRegularExpression matches nothing, so a broken pattern would not stop
        // detection but would silently disable its row.
        EXPECT_TRUE(QRegularExpression(TDateFormatDetector::RowPattern(row)).isValid()) << row;
    }
}

TEST(DateFormatDetector, DetectsTheFormatOfEachExample)
{
    // One const detector serves all cases, so a result must not depend on the values examined
    // before it.
    const TDateFormatDetector detector;
    int row = 0;
    for (const TDetectCase& c : kCases) {
        const QString value = QString::fromUtf8(c.Value);
        EXPECT_EQ(detector.Detect(value), QString::fromUtf8(c.Format)) << c.Value;
        // The row loop is the reference. This check catches a combined match that picks a later
        // row or a different alternative, even where the expected name in the case was written
        // wrongly.
        EXPECT_EQ(detector.Detect(value), DetectRowByRow(value)) << c.Value;
        // The first 88 cases walk the table in order.
        if (row < TDateFormatDetector::RowCount()) {
            // Compares the case's name with the table by index and so fails when a row is moved or
            // inserted without its example. The index starts at zero; the message prints it from
            // one.
            EXPECT_EQ(QString::fromUtf8(c.Format), TDateFormatDetector::RowFormatName(row)) << row + 1;
        }
        ++row;
    }
}

TEST(DateLocaleTranslator, EnglishLocaleTranslatesOnlyItsOwnSpelling)
{
    const TDateLocaleTranslator translator(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(translator.LocalMonths().size(), 12);
    // The list starts at index 0 with January, so index 2 is March.
    EXPECT_EQ(translator.LocalMonths()[2], u"Mar");
    EXPECT_EQ(translator.LocalAmPm(), QStringList({QStringLiteral("AM"), QStringLiteral("PM")}));
    // The replacement is the lower-case English name, so even an English text changes, from "Mar"
    // to "mar". The search respects letter case: "MAR" is not the locale's spelling and stays as
    // it is, and the same holds for "pm" against "PM".
    EXPECT_EQ(translator.TranslateMonths(QStringLiteral("15 Mar 2024")), u"15 mar 2024");
    EXPECT_EQ(translator.TranslateMonths(QStringLiteral("15-MAR-24")), u"15-MAR-24");
    EXPECT_FALSE(translator.ContainsLocalMonth(QStringLiteral("15-MAR-24")));
    EXPECT_TRUE(translator.ContainsLocalAmPm(QStringLiteral("10:30 PM")));
    EXPECT_FALSE(translator.ContainsLocalAmPm(QStringLiteral("10:30 pm")));
}

TEST(DateLocaleTranslator, OtherLocalesBecomeEnglish)
{
    const TDateLocaleTranslator german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.ContainsLocalMonth(QStringLiteral("15 März 2024")));
    // The local name is replaced as a whole, with the four letters of "März" becoming the three of
    // "mar", so a translated text can change its length.
    EXPECT_EQ(german.TranslateMonths(QStringLiteral("15 März 2024")), u"15 mar 2024");
    EXPECT_EQ(german.TranslateMonths(QStringLiteral("Mai Mai")), u"may Mai"); // the first occurrence only

    const TDateLocaleTranslator chinese(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_TRUE(chinese.ContainsLocalAmPm(QStringLiteral("2024/03/15 下午 10:30:00")));
    // Both designators are handled within one text, each becoming its own English form, and the
    // time between them is left alone.
    EXPECT_EQ(chinese.TranslateAmPm(QStringLiteral("上午 10:30 下午")), u"AM 10:30 PM");
    EXPECT_FALSE(chinese.ContainsLocalAmPm(QStringLiteral("10:30:00")));
}
