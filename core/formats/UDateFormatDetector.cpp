/*
 * Names the format of a date text by trying a fixed, ordered list of patterns and taking the first
 * that fits. The rows are written with placeholders, which are expanded once and joined into a
 * single regular expression held by a function-local static table. Detect normalises the value,
 * runs that expression and turns the captured group number back into a row and its name. Row order
 * is therefore part of the result: "03/04/2024" fits both mm/dd/yyyy and dd/mm/yyyy and gets the
 * former, while "13/04/2024" falls through to the latter because 13 is no month. The table is not
 * changed after it is built, and every detector shares it.
 */
#include "core/formats/UDateFormatDetector.h"

#include "core/text/UStringUtil.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// One format in order of trial. A new row must go before any broader row that also accepts its
// texts: "0.5" fits both Excel Time and Excel DateTime, and only the order makes it a time.
struct TRowSource {
    // The spelling steers later work: the date parser looks for "TZR", "ISODate", "AM" and "mon"
    // inside the name and compares the Excel names whole.
    const char* FormatName;
    // Matched case-sensitively against upper-cased text, so literal letters must be capitals, as
    // in ISODATE.
    const char* Pattern;
};

// {NAME} stands for the sub-pattern NAME below.
const TRowSource kRows[] = {
    {"dd/mon/yyyy:hh24:mi:ss TZR", R"re({DAY}/{MONTH_W}/{YEAR_4}:{HOUR}:{MINUTE}:{SECOND}\s+{TZ})re"},
    {"mon dd yyyy hh:miAM", R"re({MONTH_W}\s+{DAY}\s+{YEAR_4}\s+{HOUR}:{MINUTE}{AMPM})re"},
    {"mm/dd/yyyy", R"re({MONTH_D}/{DAY}/{YEAR_4})re"},
    {"yyyy.mm.dd", R"re({YEAR_4}\.{MONTH_D}\.{DAY})re"},
    {"dd/mm/yyyy", R"re({DAY}/{MONTH_D}/{YEAR_4})re"},
    {"dd.mm.yyyy", R"re({DAY}\.{MONTH_D}\.{YEAR_4})re"},
    {"dd-mm-yyyy", R"re({DAY}-{MONTH_D}-{YEAR_4})re"},
    {"dd mon yyyy", R"re({DAY}\s+{MONTH_W}\s+{YEAR_4})re"},
    {"mon dd, yyyy", R"re({MONTH_W}\s+{DAY},\s+{YEAR_4})re"},
    {"hh24:mi:ss", R"re({HOUR}:{MINUTE}:{SECOND})re"},
    {"mon dd yyyy hh:mi:ss:fffAM", R"re({MONTH_W}\s+{DAY}\s+{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}:{F3}{AMPM})re"},
    {"mm-dd-yyyy", R"re({MONTH_D}-{DAY}-{YEAR_4})re"},
    {"yyyy/mm/dd", R"re({YEAR_4}/{MONTH_D}/{DAY})re"},
    {"yyyymmdd", R"re({YEAR_4}{MONTH_D_2}{DAY_2})re"},
    {"yyyymmddhh24miss", R"re({YEAR_4}{MONTH_D_2}{DAY_2}{HOUR}{MINUTE}{SECOND})re"},
    {"dd mon yyyy hh24:mi:ss:fff", R"re({DAY}\s+{MONTH_W}\s+{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}:{F3})re"},
    {"hh24:mi:ss:fff", R"re({HOUR}:{MINUTE}:{SECOND}:{F3})re"},
    {"hh24:mi:ss AM", R"re({HOUR}:{MINUTE}:{SECOND}\s+{AMPM})re"},
    {"yyyy-mm-dd hh24:mi:ss", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy-mm-dd hh24:mi", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE})re"},
    {"yyyymmdd hh24:mi:ss", R"re({YEAR_4}{MONTH_D_2}{DAY_2}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy-mm-dd hh24:mi:ss.f", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F1})re"},
    {"yyyy-mm-dd hh24:mi:ss.ff", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F2})re"},
    {"yyyy-mm-dd hh24:mi:ss.fff", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F3})re"},
    {"yyyy-mm-ddThh24:mi:ss.fff", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}\.{F3})re"},
    {"yyyy.mm.dd hh24:mi:ss.fff", R"re({YEAR_4}.{MONTH_D}.{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F3})re"},
    {"yyyy mm dd hh24:mi:ss", R"re({YEAR_4}\s+{MONTH_D}\s+{DAY}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"mm/dd/yy", R"re({MONTH_D}/{DAY}/{YEAR_2})re"},
    {"yy.mm.dd", R"re({YEAR_2}\.{MONTH_D}\.{DAY})re"},
    {"dd/mm/yy", R"re({DAY}/{MONTH_D}/{YEAR_2})re"},
    {"dd.mm.yy", R"re({DAY}\.{MONTH_D}\.{YEAR_2})re"},
    {"dd-mm-yy", R"re({DAY}-{MONTH_D}-{YEAR_2})re"},
    {"dd mon yy", R"re({DAY}\s+{MONTH_W}\s+{YEAR_2})re"},
    {"mon dd, yy", R"re({MONTH_W}\s+{DAY},\s+{YEAR_2})re"},
    {"mm-dd-yy", R"re({MONTH_D}-{DAY}-{YEAR_2})re"},
    {"yy/mm/dd", R"re({YEAR_2}/{MONTH_D}/{DAY})re"},
    {"yymmdd", R"re({YEAR_2}{MONTH_D_2}{DAY_2})re"},
    {"yyyymm", R"re({YEAR_4}{MONTH_D_2})re"},
    {"yyyy-mm", R"re({YEAR_4}-{MONTH_D_2})re"},
    {"mm/dd/yy hh:mi:ss AM", R"re({MONTH_D}/{DAY}/{YEAR_2}\s+{HOUR}:{MINUTE}:{SECOND}\s+{AMPM})re"},
    {"yyyy-mm-dd", R"re({YEAR_4}-{MONTH_D}-{DAY})re"},
    {"dd/mm/yyyy hh24:mi:ss", R"re({DAY}/{MONTH_D}/{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"mm.dd.yyyy hh24.mi.ss", R"re({MONTH_D}\.{DAY}\.{YEAR_4}\s+{HOUR}\.{MINUTE}\.{SECOND})re"},
    {"yyyy/mm/dd hh24:mi", R"re({YEAR_4}/{MONTH_D}/{DAY}\s+{HOUR}:{MINUTE})re"},
    {"dd/mm/yyyy hh24:mi", R"re({DAY}/{MONTH_D}/{YEAR_4}\s+{HOUR}:{MINUTE})re"},
    {"dd-mon-yy", R"re({DAY}-{MONTH_W}-{YEAR_2})re"},
    {"yyyy/mm/dd AM hh:mi:ss", R"re({YEAR_4}/{MONTH_D}/{DAY}\s+{AMPM}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy-mm-dd AM hh:mi:ss", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{AMPM}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy-mm-dd-hh24.mi.ss.ffffff", R"re({YEAR_4}-{MONTH_D}-{DAY}-{HOUR}\.{MINUTE}\.{SECOND}\.{F6})re"},
    {"yyyy-mm-dd hh24:mi:ss.ffffff", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F6})re"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F7})re"},
    {"yyyy-mm-dd hh24:mi:ss.fffffffff", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F9})re"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff TZR", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F7}\s+{TZ})re"},
    {"yyyy-mm-dd hh24:mi:ss.ffffffTZR", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\.{F6}{TZ})re"},
    {"dy, dd mon yyyy", R"re({DY},\s+{DAY}\s+{MONTH_W}\s+{YEAR_4})re"},
    {"dy, dd mon yyyy hh24:mi:ss TZR", R"re({DY},\s+{DAY}\s+{MONTH_W}\s+{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}\s+{TZ})re"},
    {"dy mon dd yyyy hh24:mi:ss GMTTZR",
     R"re({DY}\s+{MONTH_W}\s+{DAY}\s+{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}\s+(GMT){TZ})re"},
    {"dy mon dd hh24:mi:ss TZR yyyy", R"re({DY}\s+{MONTH_W}\s+{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\s+{TZ}\s+{YEAR_4})re"},
    {"ISODate", R"re(ISODATE)re"},
    {"yyyy-mm-dd hh24:mi:ssTZR", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}{TZ})re"},
    {"yyyy-mm-dd hh24:mi:ssZ", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}Z)re"},
    {"yyyy-mm-ddThh24:mi:ssZ", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}Z)re"},
    {"yyyy-mm-ddThh24:mi:ss.fffZ", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}\.{F3}Z)re"},
    {"yyyy-mm-ddThh24:mi:ss.ffffffZ", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}\.{F6}Z)re"},
    {"yyyy-mm-ddThh24:mi:ss.ffffff", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}\.{F6})re"},
    {"yyyy-mm-ddThh24:mi:ss", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy-mm-ddThh24:mi:ssTZR", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}{TZ})re"},
    {"yyyy-mm-ddThh24:mi:ss.fffTZR", R"re({YEAR_4}-{MONTH_D}-{DAY}T{HOUR}:{MINUTE}:{SECOND}\.{F3}{TZ})re"},
    {"dd.mm.yyyy.", R"re({DAY}\.{MONTH_D}\.{YEAR_4}\.)re"},
    {"dd.mm.yyyy. hh24:mi:ss", R"re({DAY}\.{MONTH_D}\.{YEAR_4}\.\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"dd.mm.yyyy hh24:mi:ss", R"re({DAY}\.{MONTH_D}\.{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy/mm/dd hh24:mi:ss", R"re({YEAR_4}/{MONTH_D}/{DAY}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"mm/dd/yy hh24:mi:ss", R"re({MONTH_D}/{DAY}/{YEAR_2}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"dd-mm-yy hh24:mi", R"re({DAY}-{MONTH_D}-{YEAR_2}\s+{HOUR}:{MINUTE})re"},
    {"mm/dd/yyyy hh:mi:ss AM", R"re({MONTH_D}/{DAY}/{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}\s+{AMPM})re"},
    {"dd/mm/yyyy hh:mi:ss AM", R"re({DAY}/{MONTH_D}/{YEAR_4}\s+{HOUR}:{MINUTE}:{SECOND}\s+{AMPM})re"},
    {"mm/dd/yy hh:mi AM", R"re({MONTH_D}/{DAY}/{YEAR_2}\s+{HOUR}:{MINUTE}\s+{AMPM})re"},
    {"dd/mm/yyyy hh24.mi", R"re({DAY}/{MONTH_D}/{YEAR_4}\s+{HOUR}\.{MINUTE})re"},
    {"yyyy_mm_dd_hh24:mi:ss", R"re({YEAR_4}_{MONTH_D}_{DAY}_{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy_mm_dd hh24:mi:ss", R"re({YEAR_4}_{MONTH_D}_{DAY}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy_mm_dd hh24_mi_ss", R"re({YEAR_4}_{MONTH_D}_{DAY}\s+{HOUR}_{MINUTE}_{SECOND})re"},
    {"yyyy:mm:dd", R"re({YEAR_4}:{MONTH_D}:{DAY})re"},
    {"yyyy:mm:dd hh24:mi:ss", R"re({YEAR_4}:{MONTH_D}:{DAY}\s+{HOUR}:{MINUTE}:{SECOND})re"},
    {"yyyy:mm:dd hh24:mi:ssTZR", R"re({YEAR_4}:{MONTH_D}:{DAY}\s+{HOUR}:{MINUTE}:{SECOND}{TZ})re"},
    {"yyyy-mm-dd hh24:mi:ss UTC", R"re({YEAR_4}-{MONTH_D}-{DAY}\s+{HOUR}:{MINUTE}:{SECOND}\s+(UTC))re"},
    {"Excel Time", R"re(0\.(\d*))re"},
    {"Excel Date", R"re((\d{1,5}))re"},
    {"Excel DateTime", R"re((\d{1,5})\.(\d*))re"},
};

// The one row matched at the start only: ISODate("...") with anything after.
const char kStartAnchoredFormat[] = "ISODate";

// The building blocks of the rows. The _2 variants insist on two digits, which keeps undelimited
// forms such as yyyymmdd unambiguous. HOUR accepts 0 to 24 and serves both hh and hh24 rows.
// MONTH_W takes a run of characters other than digits, blanks, "-" and "\", without checking it
// against month names, so names in other languages fit too. The F entries demand an exact number
// of digits: "2024-03-15 10:15:30.1234" fits no row, as there is no four-digit fraction.
const struct {
    const char* Name;
    const char* Pattern;
} kSubPatterns[] = {
    {"DAY", R"re(([1|2][0-9]|3[0-1]|0?[0-9]))re"},
    {"DAY_2", R"re(([1|2][0-9]|3[0-1]|0[0-9]))re"},
    {"MONTH_D", R"re((1[0-2]|0?[0-9]))re"},
    {"MONTH_D_2", R"re((1[0-2]|0[0-9]))re"},
    {"MONTH_W", R"re(([^\d\s\-\\]*))re"},
    {"YEAR_4", R"re((\d{4}))re"},
    {"YEAR_2", R"re((\d{2}))re"},
    {"HOUR", R"re((2[0-4]|1[0-9]|0?[0-9]))re"},
    {"MINUTE", R"re(([0-5]?[0-9]))re"},
    {"SECOND", R"re((0?[0-9]|[1-5][0-9]))re"},
    {"F1", R"re((\d))re"},
    {"F2", R"re((\d{2}))re"},
    {"F3", R"re((\d{3}))re"},
    {"F6", R"re((\d{6}))re"},
    {"F7", R"re((\d{7}))re"},
    {"F9", R"re((\d{9}))re"},
    {"AMPM", R"re(([^\d\s]*))re"},
    {"TZ", R"re([+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?)re"},
    {"DY", R"re(\w{3})re"},
};

// Substitutes each placeholder by plain text replacement. For yyyy-mm, {YEAR_4}-{MONTH_D_2}
// becomes (\d{4})-(1[0-2]|0[0-9]).
QString ExpandPattern(const char* source)
{
    QString pattern = QString::fromLatin1(source);
    // The braces are part of the search text, so {DAY} does not touch {DAY_2}. No sub-pattern
    // contains a placeholder, so the order of the entries does not matter. A placeholder without
    // an entry would stay as literal characters and keep its row from matching dates.
    for (const auto& sub : kSubPatterns)
        pattern.replace(u'{' + QLatin1String(sub.Name) + u'}', QLatin1String(sub.Pattern));
    return pattern;
}

// The table, built once per process. Every row is tried as its own anchored
// pattern in table order; to keep that cheap per value, the rows are also
// joined into one alternation whose branches PCRE tries in the same order,
// so one match call finds the first matching row. In the alternation each
// row's own groups do not capture (nothing reads them) and each branch is
// one capturing group, so the number of the group that captured is the row.
class TDetectionTable {
public:
    TDetectionTable()
    {
        // \A stands outside the alternation and so binds every branch to the start of the text.
        QString all = QStringLiteral("\\A(?:");
        for (const TRowSource& row : kRows) {
            const QString name = QString::fromLatin1(row.FormatName);
            const QString pattern = ExpandPattern(row.Pattern);
            // This row has to leave its end open, because the wrapped date follows the marker:
            // ISODATE("2024-03-15").
            const bool startOnly = name == QLatin1String(kStartAnchoredFormat);
            if (!m_names.isEmpty())
                all += u'|';
            // The patterns hold no literal "(" and no "(?" construct.
            QString branch = pattern;
            // Without this, the inner groups would be numbered too and a group number would no
            // longer give the row.
            branch.replace(u'(', QStringLiteral("(?:"));
            // The yyyy-mm branch becomes ((?:\d{4})-(?:1[0-2]|0[0-9]))\z. With \z inside each
            // branch, a row that fits only the beginning of the text fails, and the next one is
            // tried.
            all += u'(' + branch + u')' + (startOnly ? QString() : QStringLiteral("\\z"));
            m_names << name;
            // The stored form keeps its capturing groups and has no anchors, unlike the branch.
            m_patterns << pattern;
        }
        all += u')';
        m_all.setPattern(all);
        // Compiles the long pattern now rather than during the first match.
        m_all.optimize();
        // Catches a stray capturing group, which would shift the numbers of the rows after it, and
        // also an invalid pattern, whose capture count is -1. Builds without assertions skip the
        // check.
        Q_ASSERT(m_all.captureCount() == m_names.size());
    }

    int Count() const { return static_cast<int>(m_names.size()); }
    // The row must lie between 0 and Count() - 1. The reference stays valid as long as the table,
    // whose lists do not change after construction.
    const QString& Name(int row) const { return m_names[row]; }
    const QString& Pattern(int row) const { return m_patterns[row]; }

    // The row of the first matching pattern, or -1.
    int Match(const QString& text) const
    {
        const QRegularExpressionMatch match = m_all.match(text);
        // Backtracking clears the group of a failed branch, so the last captured group is the one
        // that matched. Groups count from 1 and rows from 0: "13/04/2024" captures group 5, which
        // is row 4, dd/mm/yyyy.
        return match.hasMatch() ? match.lastCapturedIndex() - 1 : -1;
    }

private:
    // Parallel to m_patterns: the same index means the same row in both, and group index + 1 in
    // m_all.
    QStringList m_names;
    QStringList m_patterns;
    QRegularExpression m_all;
};

const TDetectionTable& Table()
{
    // Initialised on the first call, which the language guarantees to happen once even when
    // threads race for it.
    static const TDetectionTable table;
    return table;
}

} // namespace

// The parser compares this with its own "CANNOT DETECT" ignoring case to fall back to the default
// format, so the two must keep the same words.
const QString TDateFormatDetector::CannotDetect = QStringLiteral("Cannot Detect");

// Builds the shared table up front, so the first detector bears the cost instead of the first
// value. The static functions do not depend on it, as they build the table on demand.
TDateFormatDetector::TDateFormatDetector()
{
    Table();
}

int TDateFormatDetector::RowCount()
{
    return Table().Count();
}

// To reproduce Detect with this pattern, match it against ExaminedText and anchor it at both ends,
// or at the start only for the ISODate row.
const QString& TDateFormatDetector::RowPattern(int row)
{
    return Table().Pattern(row);
}

const QString& TDateFormatDetector::RowFormatName(int row)
{
    return Table().Name(row);
}

QString TDateFormatDetector::ExaminedText(const QString& value)
{
    // Trimming happens only here, before the quotation marks are removed. Blanks just inside the
    // marks remain and can defeat the anchored patterns.
    QString text = TrimControls(value);
    // Only a to z: the patterns' letters (T, Z, GMT, UTC) are ASCII, and a
    // full Unicode upper-casing could change the text's length.
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    // The inner call runs first, so single marks are looked for in what is left after the double
    // ones.
    return DequoteEnclosedText(DequoteEnclosedText(text, u'"'), u'\'');
}

// Leaves the caller's value unchanged and returns a name, not a parsed date. An empty examined
// text gives CannotDetect, since each row needs at least one digit or the ISODATE marker.
QString TDateFormatDetector::Detect(const QString& value) const
{
    const int row = Table().Match(ExaminedText(value));
    return row < 0 ? CannotDetect : Table().Name(row);
}
