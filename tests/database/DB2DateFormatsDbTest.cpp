// Every date format the program detects or offers, run through the test
// database's TIMESTAMP_FORMAT, which refuses what DB2's refuses: separators
// other than - . / , ' ; : and blank, and unknown elements.
#include "database/db2/UDB2DBHelper.h"
#include "database/db2/UDB2DateFormatParser.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

namespace {

// Both tests send their statements through the one helper here. It takes the function name, the
// quote escaping and the locale from TDB2DBHelper instead of spelling them out, so a change in the
// helper class is put to the database by both tests.
class DB2DateFormatsDbTest : public DbTest {
protected:
    // TIMESTAMP_FORMAT of the value with the format and the locale the
    // statement generator passes, as PostgreSQL prints a time stamp.
    QString TimestampFormat(const QString& value, const QString& format)
    {
        const TDB2DBHelper db2;
        TUniQuery query(&Db());
        // The format goes into the statement as a quoted literal, so its quotes must be doubled:
        // HH24'MI would otherwise end the literal early. The three arguments are given to one
        // arg() call, which fills the places in a single pass, so a percent sign inside a format
        // is not taken for another place. The cast to varchar makes the server print the time
        // stamp, and the tests compare that text.
        query.SetSQL(
            QStringLiteral("select cast(%1(:v,'%2','%3') as varchar(40)) from sysibm.sysdummy1")
                .arg(db2.GetStringToDateFunction(ftTimeStamp), db2.EscapeQuotes(format), db2.GetStringToDateLocale()));
        // The value is bound as a parameter and not written into the statement, so a value such as
        // 10'11 needs no escaping.
        query.ParamByName(QStringLiteral("v")).SetAsString(value);
        // Nothing is caught here: a refusal by the database must reach the caller, where ErrorOf
        // turns it into the text that is checked.
        query.Open();
        return query.Fields(0).AsString();
    }
};

// The test below, which runs each format, proves something only if the database is as strict as
// this one demands. Two refusals are told apart by their messages: a format string that is not
// valid, and a valid format that does not fit the value. Between them stands a value that must be
// accepted.
TEST_F(DB2DateFormatsDbTest, TheTestDatabaseRefusesWhatDB2Refuses)
{
    // Each format holds one thing to be refused: the underscore, Z, GMT, UTC, TZR and T. The value
    // is the same bare date for all six and would not fill the longer formats either, which is why
    // the check looks for the words about the format string and not just for some error.
    for (const char* format : {"YYYY_MM_DD", "YYYY-MM-DD HH24:MI:SSZ", "DY MON DD YYYY HH24:MI:SS GMT",
                               "YYYY-MM-DD HH24:MI:SS UTC", "YYYY-MM-DD HH24:MI:SS TZR", "YYYY-MM-DDTHH24:MI:SS"}) {
        const QString error =
            ErrorOf([&] { TimestampFormat(QStringLiteral("2024-03-15"), QString::fromLatin1(format)); });
        EXPECT_TRUE(error.contains(QStringLiteral("invalid format string"))) << format << ": " << error.toStdString();
    }
    // The accepted counterpart: comma, semicolon, blank and apostrophe as separators, the last one
    // also passing through EscapeQuotes. The format has no seconds, so they read as 00.
    EXPECT_EQ(TimestampFormat(QStringLiteral("15,03;2024 10'11"), QStringLiteral("DD,MM;YYYY HH24'MI")),
              QStringLiteral("2024-03-15 10:11:00"));
    // A value with characters the format does not take.
    for (const char* value : {"2024-03-05 10:11:12.123Z", "2024-03-05 10:11:12.123 x", "2024-03-05x"}) {
        // The length picks the format that fits the value up to its surplus characters.
        // "2024-03-05x" has 11 characters and gets the date format; the two values with a time
        // have 24 and 25 and get the one with FF3. What is left over, Z, " x" or "x", is then the
        // sole reason for a refusal.
        const QString error = ErrorOf([&] {
            TimestampFormat(QString::fromLatin1(value), QString::fromLatin1(value).size() > 12
                                                            ? QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF3")
                                                            : QStringLiteral("YYYY-MM-DD"));
        });
        EXPECT_TRUE(error.contains(QStringLiteral("does not match the format")))
            << value << ": " << error.toStdString();
    }
}

// Each of the 88 formats with a value written in it: the value and the
// format the program passes to TIMESTAMP_FORMAT read as the instant meant.
TEST_F(DB2DateFormatsDbTest, EveryFormatReadsThroughTimestampFormat)
{
    // A row's key is the format name as the table spells it. A reading that begins with "TIME "
    // stands for a value without a date; the loop below puts the database's own day in front of
    // it.
    struct Case {
        const char* value;
        const char* read; // as PostgreSQL prints the time stamp
    };
    // The expected readings fix some rules. An offset is dropped and not applied: 10:11:12 +0100
    // reads as 10:11:12. A year of two digits, 24, is 2024, and a month without a day reads as its
    // first day. Excel numbers count days, with the time as the fraction: 45366 is 2024-03-15, and
    // 45366.5 is noon of that day.
    const QHash<QString, Case> cases = {
        {"dd/mon/yyyy:hh24:mi:ss TZR", {"15/Mar/2024:10:11:12 +0100", "2024-03-15 10:11:12"}},
        {"mon dd yyyy hh:miAM", {"Mar 15 2024 10:11PM", "2024-03-15 22:11:00"}},
        {"mm/dd/yyyy", {"03/15/2024", "2024-03-15 00:00:00"}},
        {"yyyy.mm.dd", {"2024.03.15", "2024-03-15 00:00:00"}},
        {"dd/mm/yyyy", {"15/03/2024", "2024-03-15 00:00:00"}},
        {"dd.mm.yyyy", {"15.03.2024", "2024-03-15 00:00:00"}},
        {"dd-mm-yyyy", {"15-03-2024", "2024-03-15 00:00:00"}},
        {"dd mon yyyy", {"15 Mar 2024", "2024-03-15 00:00:00"}},
        {"mon dd, yyyy", {"Mar 15, 2024", "2024-03-15 00:00:00"}},
        {"hh24:mi:ss", {"10:11:12", "TIME 10:11:12"}},
        {"mon dd yyyy hh:mi:ss:fffAM", {"Mar 15 2024 10:11:12:345AM", "2024-03-15 10:11:12.345"}},
        {"mm-dd-yyyy", {"03-15-2024", "2024-03-15 00:00:00"}},
        {"yyyy/mm/dd", {"2024/03/15", "2024-03-15 00:00:00"}},
        {"yyyymmdd", {"20240315", "2024-03-15 00:00:00"}},
        {"yyyymmddhh24miss", {"20240315101112", "2024-03-15 10:11:12"}},
        {"dd mon yyyy hh24:mi:ss:fff", {"15 Mar 2024 10:11:12:345", "2024-03-15 10:11:12.345"}},
        {"hh24:mi:ss:fff", {"10:11:12:345", "TIME 10:11:12.345"}},
        {"hh24:mi:ss AM", {"10:11:12 AM", "TIME 10:11:12"}},
        {"yyyy-mm-dd hh24:mi:ss", {"2024-03-15 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy-mm-dd hh24:mi", {"2024-03-15 10:11", "2024-03-15 10:11:00"}},
        {"yyyymmdd hh24:mi:ss", {"20240315 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy-mm-dd hh24:mi:ss.f", {"2024-03-15 10:11:12.3", "2024-03-15 10:11:12.3"}},
        {"yyyy-mm-dd hh24:mi:ss.ff", {"2024-03-15 10:11:12.34", "2024-03-15 10:11:12.34"}},
        {"yyyy-mm-dd hh24:mi:ss.fff", {"2024-03-15 10:11:12.345", "2024-03-15 10:11:12.345"}},
        {"yyyy-mm-ddThh24:mi:ss.fff", {"2024-03-15T10:11:12.345", "2024-03-15 10:11:12.345"}},
        {"yyyy.mm.dd hh24:mi:ss.fff", {"2024.03.15 10:11:12.345", "2024-03-15 10:11:12.345"}},
        {"yyyy mm dd hh24:mi:ss", {"2024 03 15 10:11:12", "2024-03-15 10:11:12"}},
        {"mm/dd/yy", {"03/15/24", "2024-03-15 00:00:00"}},
        {"yy.mm.dd", {"24.03.15", "2024-03-15 00:00:00"}},
        {"dd/mm/yy", {"15/03/24", "2024-03-15 00:00:00"}},
        {"dd.mm.yy", {"15.03.24", "2024-03-15 00:00:00"}},
        {"dd-mm-yy", {"15-03-24", "2024-03-15 00:00:00"}},
        {"dd mon yy", {"15 Mar 24", "2024-03-15 00:00:00"}},
        {"mon dd, yy", {"Mar 15, 24", "2024-03-15 00:00:00"}},
        {"mm-dd-yy", {"03-15-24", "2024-03-15 00:00:00"}},
        {"yy/mm/dd", {"24/03/15", "2024-03-15 00:00:00"}},
        {"yymmdd", {"240315", "2024-03-15 00:00:00"}},
        {"yyyymm", {"202403", "2024-03-01 00:00:00"}},
        {"yyyy-mm", {"2024-03", "2024-03-01 00:00:00"}},
        {"mm/dd/yy hh:mi:ss AM", {"03/15/24 10:11:12 PM", "2024-03-15 22:11:12"}},
        {"yyyy-mm-dd", {"2024-03-15", "2024-03-15 00:00:00"}},
        {"dd/mm/yyyy hh24:mi:ss", {"15/03/2024 10:11:12", "2024-03-15 10:11:12"}},
        {"mm.dd.yyyy hh24.mi.ss", {"03.15.2024 10.11.12", "2024-03-15 10:11:12"}},
        {"yyyy/mm/dd hh24:mi", {"2024/03/15 10:11", "2024-03-15 10:11:00"}},
        {"dd/mm/yyyy hh24:mi", {"15/03/2024 10:11", "2024-03-15 10:11:00"}},
        {"dd-mon-yy", {"15-Mar-24", "2024-03-15 00:00:00"}},
        {"yyyy/mm/dd AM hh:mi:ss", {"2024/03/15 PM 10:11:12", "2024-03-15 22:11:12"}},
        {"yyyy-mm-dd AM hh:mi:ss", {"2024-03-15 AM 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy-mm-dd-hh24.mi.ss.ffffff", {"2024-03-15-10.11.12.345678", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-dd hh24:mi:ss.ffffff", {"2024-03-15 10:11:12.345678", "2024-03-15 10:11:12.345678"}},
        // The test database keeps microseconds: seven and nine digits are cut.
        {"yyyy-mm-dd hh24:mi:ss.fffffff", {"2024-03-15 10:11:12.3456789", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-dd hh24:mi:ss.fffffffff", {"2024-03-15 10:11:12.345678912", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-dd hh24:mi:ss.fffffff TZR", {"2024-03-15 10:11:12.3456789 +01:00", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-dd hh24:mi:ss.ffffffTZR", {"2024-03-15 10:11:12.345678+0100", "2024-03-15 10:11:12.345678"}},
        {"dy, dd mon yyyy", {"Fri, 15 Mar 2024", "2024-03-15 00:00:00"}},
        {"dy, dd mon yyyy hh24:mi:ss TZR", {"Fri, 15 Mar 2024 10:11:12 +0100", "2024-03-15 10:11:12"}},
        {"dy mon dd yyyy hh24:mi:ss GMTTZR", {"Fri Mar 15 2024 10:11:12 GMT+0100", "2024-03-15 10:11:12"}},
        {"dy mon dd hh24:mi:ss TZR yyyy", {"Fri Mar 15 10:11:12 +0100 2024", "2024-03-15 10:11:12"}},
        {"ISODate", {"ISODate(\"2024-03-15T10:11:12.345+01:00\")", "2024-03-15 10:11:12.345"}},
        {"yyyy-mm-dd hh24:mi:ssTZR", {"2024-03-15 10:11:12+01", "2024-03-15 10:11:12"}},
        {"yyyy-mm-dd hh24:mi:ssZ", {"2024-03-15 10:11:12Z", "2024-03-15 10:11:12"}},
        {"yyyy-mm-ddThh24:mi:ssZ", {"2024-03-15T10:11:12Z", "2024-03-15 10:11:12"}},
        {"yyyy-mm-ddThh24:mi:ss.fffZ", {"2024-03-15T10:11:12.345Z", "2024-03-15 10:11:12.345"}},
        {"yyyy-mm-ddThh24:mi:ss.ffffffZ", {"2024-03-15T10:11:12.345678Z", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-ddThh24:mi:ss.ffffff", {"2024-03-15T10:11:12.345678", "2024-03-15 10:11:12.345678"}},
        {"yyyy-mm-ddThh24:mi:ss", {"2024-03-15T10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy-mm-ddThh24:mi:ssTZR", {"2024-03-15T10:11:12+01:00", "2024-03-15 10:11:12"}},
        {"yyyy-mm-ddThh24:mi:ss.fffTZR", {"2024-03-15T10:11:12.345-05:00", "2024-03-15 10:11:12.345"}},
        {"dd.mm.yyyy.", {"15.03.2024.", "2024-03-15 00:00:00"}},
        {"dd.mm.yyyy. hh24:mi:ss", {"15.03.2024. 10:11:12", "2024-03-15 10:11:12"}},
        {"dd.mm.yyyy hh24:mi:ss", {"15.03.2024 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy/mm/dd hh24:mi:ss", {"2024/03/15 10:11:12", "2024-03-15 10:11:12"}},
        {"mm/dd/yy hh24:mi:ss", {"03/15/24 10:11:12", "2024-03-15 10:11:12"}},
        {"dd-mm-yy hh24:mi", {"15-03-24 10:11", "2024-03-15 10:11:00"}},
        {"mm/dd/yyyy hh:mi:ss AM", {"03/15/2024 10:11:12 PM", "2024-03-15 22:11:12"}},
        {"dd/mm/yyyy hh:mi:ss AM", {"15/03/2024 10:11:12 AM", "2024-03-15 10:11:12"}},
        {"mm/dd/yy hh:mi AM", {"03/15/24 10:11 PM", "2024-03-15 22:11:00"}},
        {"dd/mm/yyyy hh24.mi", {"15/03/2024 10.11", "2024-03-15 10:11:00"}},
        {"yyyy_mm_dd_hh24:mi:ss", {"2024_03_15_10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy_mm_dd hh24:mi:ss", {"2024_03_15 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy_mm_dd hh24_mi_ss", {"2024_03_15 10_11_12", "2024-03-15 10:11:12"}},
        {"yyyy:mm:dd", {"2024:03:15", "2024-03-15 00:00:00"}},
        {"yyyy:mm:dd hh24:mi:ss", {"2024:03:15 10:11:12", "2024-03-15 10:11:12"}},
        {"yyyy:mm:dd hh24:mi:ssTZR", {"2024:03:15 10:11:12+0100", "2024-03-15 10:11:12"}},
        {"yyyy-mm-dd hh24:mi:ss UTC", {"2024-03-15 10:11:12 UTC", "2024-03-15 10:11:12"}},
        {"Excel Time", {"0.25", "TIME 06:00:00"}},
        {"Excel Date", {"45366", "2024-03-15 00:00:00"}},
        {"Excel DateTime", {"45366.5", "2024-03-15 12:00:00"}},
    };
    // In a QHash a repeated key replaces the earlier row without notice, so a format written twice
    // shows up here as a count below 88.
    ASSERT_EQ(cases.size(), 88);

    // Month and AM/PM names are English on the way in; the locale argument
    // keeps the server reading them so.
    const auto parser = TDateFormatParser::New<TDB2DateFormatParser>(QLocale(QLocale::English));
    const QStringList names = parser->FormatNames().mid(1); // after "Auto Detect"
    // The list comes from the program and the table from this test, so a format added to the
    // program fails here until the count is raised and it is given a row above.
    ASSERT_EQ(names.size(), 88);
    // A time alone reads on the test database's own day for it.
    const QString midnight = TimestampFormat(QStringLiteral("00:00:00"), QStringLiteral("HH24:MI:SS"));
    int checked = 0;
    for (const QString& tableName : cases.keys()) {
        // The table's spelling is first turned into the parser's name for DB2. The lookup in the
        // list and both parser calls below use that name, not the table's.
        const QString dbName = parser->ToDBFormat(tableName);
        // An unknown name ends the whole test, since the format and value derived from it would
        // mean nothing.
        ASSERT_TRUE(names.contains(dbName, Qt::CaseInsensitive)) << tableName.toStdString();
        const Case& c = cases.value(tableName);
        // Format and value have to be converted as a pair. A T or a zone is refused in the format
        // string, as the first test shows, so a value like 2024-03-15T10:11:12Z cannot be sent as
        // it stands with its format name; what ParseDate returns must fit what GetFunctionFormat
        // returns.
        const QString format = parser->GetFunctionFormat(dbName);
        const QString value = parser->ParseDate(QString::fromUtf8(c.value), dbName);
        QString read = QString::fromLatin1(c.read);
        // The five characters of "TIME " are cut off and the rest takes the place of 00:00:00 in
        // the midnight reading: "TIME 10:11:12.345" becomes that day followed by 10:11:12.345. The
        // replacement is done on a copy, so midnight stays whole for the other rows.
        if (read.startsWith(QStringLiteral("TIME ")))
            read = QString(midnight).replace(QStringLiteral("00:00:00"), read.mid(5));
        QString result;
        // When the database refuses the pair, result stays empty and error holds the reason. Both
        // are checked with EXPECT, so one bad format does not keep the remaining ones from being
        // tried, and the messages name the format because a QHash gives its keys in no fixed
        // order.
        const QString error = ErrorOf([&] { result = TimestampFormat(value, format); });
        EXPECT_EQ(error, QStringLiteral("(no error)")) << tableName.toStdString() << ": " << format.toStdString();
        EXPECT_EQ(result, read) << tableName.toStdString() << ": '" << value.toStdString() << "' as '"
                                << format.toStdString() << "'";
        ++checked;
    }
    EXPECT_EQ(checked, 88);
}

} // namespace
