/*
 * Checks the parser that turns date texts into a form a database accepts, given a fixed format
 * name or by detecting the format for each value. Test subclasses supply an upper-case notation,
 * one native format and the full chain of preparation steps, so the base class's calls into a
 * subclass become visible. A counting subclass shows when ParseDate skips preparation for plain
 * texts. Further tests cover Excel serial numbers, local month names, detection over a sample
 * column and format name normalization. Parsers are made through New, which completes the set-up
 * that needs the subclass's overrides.
 */
#include "core/formats/UDateFormatParser.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// A database kind whose notation is the upper-cased table notation and whose
// values go through every preparation step, as a database subclass does.
class TUpperCaseParser : public TDateFormatParser {
    LVX_CLASS(TUpperCaseParser)
public:
    using TDateFormatParser::TDateFormatParser;
    // Applied to every table name, including those that are no pattern: "Excel DateTime" becomes
    // "EXCEL DATETIME", and the T in "yyyy-mm-ddThh24:mi:ss" can no longer be told from the
    // letters around it by case.
    QString ToDBFormat(const QString& formatName) const override { return formatName.toUpper(); }

protected:
    // Registered in upper case but looked up as "native" in the tests, so the lookup has to ignore
    // letter case.
    void InitNativeFormats() override { NativeFormats().Add(QStringLiteral("NATIVE")); }
    // The prefix makes this route visible in the result: "x" comes back as "native:x".
    void ParseNativeFormat() override { Value = QStringLiteral("native:") + Value; }
    void PrepareValue() override
    {
        TranslateAmPm();
        TranslateMonthNames();
        // Unwrapping has to come before the zone is stripped, because a zone is removed only at
        // the end of the value, and until then a quote and a bracket follow it.
        // ISODate("2024-03-15T10:30:00.000+01:00") first loses its wrapper, then "+01:00", and
        // last the T turns into a blank, giving "2024-03-15 10:30:00.000".
        UnwrapIsoDate();
        StripTimeZone();
        ReplaceDateTimeSeparator();
    }
};

// Counts the values it prepares; with SlashDates its preparation changes
// plain date texts too.
class TCountingParser : public TUpperCaseParser {
    LVX_CLASS(TCountingParser)
public:
    using TUpperCaseParser::TUpperCaseParser;
    // Goes up by one for every call of PrepareValue; a ParseDate call that leaves it unchanged
    // took the shortcut for plain texts.
    int Prepared = 0;
    bool SlashDates = false;

protected:
    void PrepareValue() override
    {
        ++Prepared;
        TUpperCaseParser::PrepareValue();
        // Runs after the normal steps, so even a date they leave unchanged ends up different from
        // its input.
        if (SlashDates)
            Value.replace(u'-', u'/');
    }
};

// A fixed locale, so month names and designators do not depend on the machine running the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TSampleRows Column(std::initializer_list<const char*> values)
{
    // Makes one row of one cell per value, so the samples stand in column 0 and column 1 does not
    // exist.
    TSampleRows rows;
    for (const char* value : values)
        rows << QStringList{QString::fromUtf8(value)};
    return rows;
}

} // namespace

TEST(DateFormatParser, SecondPhaseFillsTheListsThroughTheSubclass)
{
    // A base constructor cannot reach overrides of the derived class in C++, so lists that need
    // ToDBFormat and InitNativeFormats can be filled only after construction. New does both parts.
    const auto parser = TDateFormatParser::New<TUpperCaseParser>(kEnglish);
    const TStringList& formats = parser->DBFormats();
    ASSERT_EQ(formats.Count(), 88);
    // Entries read database notation, equals sign, table notation. Looking one up by its left side
    // ignores letter case, so "yyyy-mm-dd" finds the entry named "YYYY-MM-DD".
    EXPECT_EQ(formats[0], u"DD/MON/YYYY:HH24:MI:SS TZR=dd/mon/yyyy:hh24:mi:ss TZR");
    EXPECT_EQ(formats.Values(QStringLiteral("yyyy-mm-dd")), u"yyyy-mm-dd");
    // The 88 rows plus "Auto Detect" in front make 89 names, so a table row has an index one
    // higher here, and the last row, 87 from zero, is found at 88.
    ASSERT_EQ(parser->FormatNames().size(), 89);
    EXPECT_EQ(parser->FormatNames()[0], u"Auto Detect");
    EXPECT_EQ(parser->FormatNames()[88], u"EXCEL DATETIME");
    EXPECT_EQ(parser->DefaultDBFormat(), u"YYYY-MM-DD HH24:MI:SS");
    EXPECT_TRUE(parser->IsNativeFormat(QStringLiteral("native")));

    // Made by class name, as the convert object factory makes a kind's
    // parser: the first use runs the second phase.
    TRttiUtil::GetType<TUpperCaseParser>();
    const auto byName =
        TRttiUtil::CreateObjectAs<TDateFormatParser>(QStringLiteral("UUpperCaseParser.TUpperCaseParser"));
    EXPECT_EQ(byName->ClassName(), u"TUpperCaseParser");
    EXPECT_EQ(byName->FormatNames().size(), 89);
    EXPECT_EQ(byName->FormatNames()[1], u"DD/MON/YYYY:HH24:MI:SS TZR");
    EXPECT_EQ(byName->ParseDate(QStringLiteral("2024-03-15T10:30:00"), QStringLiteral("YYYY-MM-DDTHH24:MI:SS")),
              u"2024-03-15 10:30:00");

    const auto generic = TDateFormatParser::New();
    // Row 40 of the table, counted from zero, moved up by one for "Auto Detect". The generic
    // parser keeps the table's own notation.
    EXPECT_EQ(generic->FormatNames()[41], u"yyyy-mm-dd");
    EXPECT_FALSE(generic->IsNativeFormat(QStringLiteral("native")));
}

TEST(DateFormatParser, ParsesValuesUnderFixedAndDetectedFormats)
{
    struct TCase {
        const char* Value;
        const char* Format;
        const char* Expected;
    };
    // Serials count days, so 45000.5 is 2023-03-15 plus half a day, 12:00:00, and 0.25 is a
    // quarter of a day, 06:00:00. Only the zone itself is cut, so a blank before "+01:00" remains
    // at the end of the result. The "-15" of a bare date has the shape of an offset like "-03" but
    // must stay. A text whose format is not detected, such as "abc", comes back unchanged.
    const TCase cases[] = {
        {"", "yyyy-mm-dd", ""},
        {"2024-03-15T10:30:00", "yyyy-mm-ddThh24:mi:ss", "2024-03-15 10:30:00"},
        {"2024-03-15T10:30:00", "YYYY-MM-DDTHH24:MI:SS", "2024-03-15 10:30:00"}, // a DBFormats name
        {"2024-03-15T10:30:00", "Detect Per Record", "2024-03-15 10:30:00"},
        {"abc", "detect per record", "abc"},
        {"x", "native", "native:x"},
        // Excel serials: days from 1899-12-30, the fraction the time of day.
        {"45000", "Excel Date", "2023-03-15"},
        {"45000", "excel date", "2023-03-15"},
        {"45000.5", "Excel DateTime", "2023-03-15 12:00:00"},
        {"45000.5", "Excel Date", "2023-03-15 12:00:00"}, // a "." in the value decides
        {"0.25", "Excel Time", "06:00:00"},
        {"0.999999999", "Excel Time", "00:00:00"}, // rounds to the next midnight
        {"1", "Excel Date", "1899-12-31"},
        {" +45000 ", "Excel Date", "2023-03-15"},
        {"45000", "detect per record", "2023-03-15"},
        {"45000.75", "detect per record", "2023-03-15 18:00:00"},
        // Time zones leave only where a zone ends the value.
        {"2024-03-15 10:00:00-03", "yyyy-mm-dd hh24:mi:ssTZR", "2024-03-15 10:00:00"},
        {"2024-03-15 10:00:00", "yyyy-mm-dd hh24:mi:ssTZR", "2024-03-15 10:00:00"},
        {"2024-03-15", "yyyy-mm-dd hh24:mi:ssTZR", "2024-03-15"},
        {"2024-03-15T10:30:00+01:00", "detect per record", "2024-03-15 10:30:00"},
        {"2024-03-15 10:30:00.123456+0530", "detect per record", "2024-03-15 10:30:00.123456"},
        {"2024-03-15 10:30:00.1234567 +01:00", "detect per record", "2024-03-15 10:30:00.1234567 "},
        {"Fri, 15 Mar 2024 10:00:00 +0100", "dy, dd mon yyyy hh24:mi:ss TZR", "Fri, 15 mar 2024 10:00:00 "},
        {"Fri Mar 15 2024 10:30:00 GMT+0100", "detect per record", "Fri mar 15 2024 10:30:00 "},
        {"Fri Mar 15 10:30:00 +0100 2024", "detect per record", "Fri mar 15 10:30:00 +0100 2024"},
        // ISODate("...") is unwrapped, the marker in any letter case.
        {"ISODate(\"2024-03-15T10:30:00.000+01:00\")", "detect per record", "2024-03-15 10:30:00.000"},
        {"isodate(\"2024-03-15T10:30:00.000+01:00\")", "ISODate", "2024-03-15 10:30:00.000"},
        {"ISODate(2024-03-15)", "ISODate", "ISODate(2024-03-15)"},
    };
    // One parser handles all the cases in turn, so whatever it remembers from one value or format
    // must not leak into the next result.
    const auto parser = TDateFormatParser::New<TUpperCaseParser>(kEnglish);
    for (const TCase& c : cases)
        EXPECT_EQ(parser->ParseDate(QString::fromUtf8(c.Value), QString::fromUtf8(c.Format)),
                  QString::fromUtf8(c.Expected))
            << c.Value << " / " << c.Format;

    // The generic parser prepares nothing but Excel serials.
    const auto generic = TDateFormatParser::New(kEnglish);
    // Without a subclass's PrepareValue steps the T stays, although the format is the same as
    // above.
    EXPECT_EQ(generic->ParseDate(QStringLiteral("2024-03-15T10:30:00"), QStringLiteral("detect per record")),
              u"2024-03-15T10:30:00");
    EXPECT_EQ(generic->ParseDate(QStringLiteral("45000.5"), QStringLiteral("Excel DateTime")), u"2023-03-15 12:00:00");
}

TEST(DateFormatParser, PlainTextsAreBoundAsTheFirstOfTheirFormatWas)
{
    struct TCase {
        const char* Value;
        const char* Format;
        const char* Expected;
        // Whether PrepareValue is expected to run for this value.
        bool Prepared;
    };
    // The order of the rows is part of the test. The first plain text of a format is prepared, and
    // if it comes out unchanged, later plain texts of that format skip the steps: 2024-03-15
    // 10:30:00.050000 is prepared, 2024-03-16 11:00:00.000001 is not. A T or a trailing blank
    // makes a text not plain, and a change of format starts over, as the two yyyy-mm-dd rows show.
    const TCase cases[] = {
        {"2024-03-15 10:30:00.050000", "yyyy-mm-dd hh24:mi:ss.ff6", "2024-03-15 10:30:00.050000", true},
        {"2024-03-16 11:00:00.000001", "yyyy-mm-dd hh24:mi:ss.ff6", "2024-03-16 11:00:00.000001", false},
        {"2024-03-16T11:00:00", "yyyy-mm-dd hh24:mi:ss.ff6", "2024-03-16 11:00:00", true}, // not plain
        {"2024-03-16 ", "yyyy-mm-dd hh24:mi:ss.ff6", "2024-03-16 ", true},                 // a blank at the end
        {"2024-03-17", "yyyy-mm-dd", "2024-03-17", true},                                  // another format
        {"2024-03-18", "yyyy-mm-dd", "2024-03-18", false},
        // Formats whose steps look at digits prepare every value.
        {"2024-03-15 10:00:00", "yyyy-mm-dd hh24:mi:ssTZR", "2024-03-15 10:00:00", true},
        {"2024-03-15 10:00:00-03", "yyyy-mm-dd hh24:mi:ssTZR", "2024-03-15 10:00:00", true},
        {"45000", "Excel Date", "2023-03-15", true},
        {"45001", "Excel Date", "2023-03-16", true},
        {"2024-03-15", "detect per record", "2024-03-15", true},
        {"2024-03-15", "detect per record", "2024-03-15", true},
    };
    const auto parser = TDateFormatParser::New<TCountingParser>(kEnglish);
    for (const TCase& c : cases) {
        // The counter only grows over the whole loop, so each case compares it with its value just
        // before the call.
        const int before = parser->Prepared;
        EXPECT_EQ(parser->ParseDate(QString::fromUtf8(c.Value), QString::fromUtf8(c.Format)),
                  QString::fromUtf8(c.Expected))
            << c.Value << " / " << c.Format;
        EXPECT_EQ(parser->Prepared > before, c.Prepared) << c.Value << " / " << c.Format;
    }

    // A preparation that changes the first plain text prepares every one.
    const auto slashes = TDateFormatParser::New<TCountingParser>(kEnglish);
    slashes->SlashDates = true;
    for (const char* value : {"2024-03-15", "2024-03-16"})
        EXPECT_EQ(slashes->ParseDate(QString::fromUtf8(value), QStringLiteral("yyyy-mm-dd")),
                  QString::fromUtf8(value).replace(u'-', u'/'));
    // Two values, two preparations: had the second been skipped, it would have kept its dashes.
    EXPECT_EQ(slashes->Prepared, 2);
}

TEST(DateFormatParser, ExcelTextsIgnoreTheUserLocale)
{
    // A default-constructed QLocale is a copy of the current default. That default applies to the
    // whole process, so it is put back at the end; failed EXPECT checks do not return early and
    // still reach that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland)); // "," decimals, "." in times
    const auto parser = TDateFormatParser::New();
    EXPECT_EQ(parser->ParseDate(QStringLiteral("45000.5"), QStringLiteral("Excel DateTime")), u"2023-03-15 12:00:00");
    EXPECT_EQ(parser->ParseDate(QStringLiteral("0.25"), QStringLiteral("Excel Time")), u"06:00:00");
    QLocale::setDefault(saved);
}

TEST(DateFormatParser, ValueThatIsNoSerialRaisesUnderExcelFormats)
{
    const auto parser = TDateFormatParser::New();
    try {
        parser->ParseDate(QStringLiteral("2024-03-15"), QStringLiteral("Excel Date"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The message quotes the offending value, so a user can find it in the data.
        EXPECT_EQ(e.Message(), u"'2024-03-15' is not a valid floating point value");
    }
    // Only a "." is taken as the decimal separator, whichever locale is set.
    EXPECT_THROW(parser->ParseDate(QStringLiteral("45000,5"), QStringLiteral("Excel DateTime")), Exception);
    // Number parsers often accept "nan", "inf" or a leading numeric part as in "45000abc"; none of
    // these is a serial. The last text uses full-width digits, which are not ASCII digits.
    for (const char* value : {"nan", "inf", "45000abc", "+-1", "４５０００"})
        EXPECT_THROW(parser->ParseDate(QString::fromUtf8(value), QStringLiteral("Excel Time")), Exception) << value;
    EXPECT_THROW(parser->ParseDate(QStringLiteral("3000000"), QStringLiteral("Excel Date")), Exception); // after 9999
}

TEST(DateFormatParser, TranslatesLocalMonthNamesAndDesignators)
{
    const auto german = TDateFormatParser::New<TUpperCaseParser>(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german->ParseDate(QStringLiteral("15 März 2024"), QStringLiteral("dd mon yyyy")), u"15 mar 2024");
    EXPECT_EQ(german->ParseDate(QStringLiteral("15 Mai 2024"), QStringLiteral("detect per record")), u"15 may 2024");
    // Formats without a month name are never translated.
    EXPECT_EQ(german->ParseDate(QStringLiteral("Mai 15.03.2024"), QStringLiteral("dd.mm.yyyy")), u"Mai 15.03.2024");

    const auto chinese = TDateFormatParser::New<TUpperCaseParser>(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(chinese->ParseDate(QStringLiteral("2024/03/15 下午 10:30:00"), QStringLiteral("detect per record")),
              u"2024/03/15 PM 10:30:00");
    EXPECT_EQ(chinese->ParseDate(QStringLiteral("10:30:00 上午"), QStringLiteral("hh24:mi:ss AM")), u"10:30:00 AM");
    // The designator is translated only when the format has an AM part, just as month names need a
    // "mon" in it.
    EXPECT_EQ(chinese->ParseDate(QStringLiteral("上午"), QStringLiteral("dd/mm/yyyy")), u"上午");
}

TEST(DateFormatParser, DetectsTheFormatOfAColumnFromItsLastUsableValue)
{
    const auto parser = TDateFormatParser::New<TUpperCaseParser>(kEnglish);
    const QString defaultFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    // The same two values in both orders show that the last one decides: "13/04/2024" fits only
    // day first, while "03/04/2024" also fits mm/dd/yyyy, which stands earlier in the table.
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"03/04/2024", "13/04/2024"}), 0), u"DD/MM/YYYY");
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"13/04/2024", "03/04/2024"}), 0), u"MM/DD/YYYY");
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"13/04/2024", "N/A", ""}), 0), u"DD/MM/YYYY");
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"", "n/a"}), 0), defaultFormat);
    // The last usable value is "abc", and failing to detect it gives the default format; the
    // search does not go back to the date above it.
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"2024-03-15", "abc"}), 0), defaultFormat);
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"2024-03-15 10:00:00"}), 0), defaultFormat);
    // A column index beyond the end of the row counts as having no value and raises nothing.
    EXPECT_EQ(parser->DetectColumnDBFormat(Column({"2024-03-15"}), 1), defaultFormat);
    EXPECT_EQ(parser->DetectColumnDBFormat({}, 0), defaultFormat);
    EXPECT_EQ(
        parser->DetectColumnDBFormat({{QStringLiteral("a"), QStringLiteral("13/04/2024")}, {QStringLiteral("b")}}, 1),
        u"DD/MM/YYYY"); // a short later row has no value there

    EXPECT_EQ(parser->DetectColumnFormat(Column({"03/04/2024", "13/04/2024", ""}), 0), u"dd/mm/yyyy");
    // This method skips empty cells only, so "N/A" is examined and not detected, whereas
    // DetectColumnDBFormat passes over it and uses the date before.
    EXPECT_EQ(parser->DetectColumnFormat(Column({"13/04/2024", "N/A"}), 0), u"Cannot Detect");
    // With no value at all the answer has gone through the upper-case notation, while a value that
    // was examined in vain gives "Cannot Detect". The two differ only in letter case, which
    // matters to any code comparing them.
    EXPECT_EQ(parser->DetectColumnFormat(Column({"", ""}), 0), u"CANNOT DETECT");
    EXPECT_EQ(parser->DetectColumnFormat(Column({"2024-03-15"}), 1), u"CANNOT DETECT");
    EXPECT_EQ(parser->DetectColumnFormat({}, 0), u"CANNOT DETECT");

    EXPECT_EQ(parser->DetectDBFormat(QStringLiteral("2024-03-15")), u"YYYY-MM-DD");
    EXPECT_EQ(parser->DetectDBFormat(QStringLiteral("abc")), defaultFormat);
}

TEST(DateFormatParser, NormalizesIsoDateNames)
{
    const auto parser = TDateFormatParser::New<TUpperCaseParser>(kEnglish);
    // "ISODate" names a wrapper and not a layout, so it is replaced by the full pattern with T,
    // fraction and zone, and then written in the parser's own notation. Other names only change
    // notation, as "dd/mm/yyyy" does.
    EXPECT_EQ(parser->NormalizeFormatName(QStringLiteral("isodate")), u"YYYY-MM-DDTHH24:MI:SS.FFFTZR");
    EXPECT_EQ(parser->NormalizeFormatName(QStringLiteral("dd/mm/yyyy")), u"DD/MM/YYYY");
    EXPECT_EQ(TDateFormatParser::New()->NormalizeFormatName(QStringLiteral("ISODATE")),
              u"yyyy-mm-ddThh24:mi:ss.fffTZR");
}
