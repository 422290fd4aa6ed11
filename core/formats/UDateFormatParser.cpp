#include "core/formats/UDateFormatParser.h"

#include "core/formats/UDateFormatDetector.h"
#include "core/formats/UDateLocaleTranslator.h"
#include "core/text/UStringUtil.h"
#include "platform/Exception.h"

#include <QDate>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace {

const QString kDefaultFormat = QStringLiteral("yyyy-mm-dd hh24:mi:ss");
const QString kIsoDateFormat = QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR");
const QString kIsoDate = QStringLiteral("ISODate");
const QString kTimeZone = QStringLiteral("TZR");
const QString kExcelDateTime = QStringLiteral("Excel DateTime");
const QString kExcelDate = QStringLiteral("Excel Date");
const QString kExcelTime = QStringLiteral("Excel Time");

// Serial numbers count days from 30 December 1899 and carry the time of day
// as their fraction; the range is that of the years 1 to 9999.
constexpr double kMinSerial = -693594.0;
constexpr double kMaxSerial = 2958466.0;
constexpr qint64 kMsPerDay = 86400000;

bool IsUsableSampleValue(const QString& text)
{
    return !text.isEmpty() && text.compare(u"N/A", Qt::CaseInsensitive) != 0;
}

// The serial as the detection table hands it over: written with ".",
// never in the user's locale.
bool ReadInvariantDouble(const QString& value, double& number)
{
    const QString text = TrimControls(value);
    std::string bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 128)
            return false;
        bytes += char(c.unicode());
    }
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    // from_chars takes no "+"; a sign after it is no number either.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    return first != last && error == std::errc() && end == last && std::isfinite(number);
}

double ReadExcelSerial(const QString& value)
{
    double number = 0;
    if (!ReadInvariantDouble(value, number))
        throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    if (number <= kMinSerial || number >= kMaxSerial)
        throw Exception(QStringLiteral("'%1' is not a valid date and time").arg(value));
    return number;
}

void AppendDigits(QString& text, qint64 number, int width)
{
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int i = n; i < width; ++i)
        text += u'0';
    while (n > 0)
        text += QLatin1Char(digits[--n]);
}

// "hh:nn:ss" of the time of day and "yyyy-mm-dd" of the day. Texts bound
// to a database use ":" and "-" whatever the user's locale.
void AppendTimeOfDay(QString& text, qint64 msOfDay)
{
    const qint64 seconds = msOfDay / 1000;
    AppendDigits(text, seconds / 3600, 2);
    text += u':';
    AppendDigits(text, seconds / 60 % 60, 2);
    text += u':';
    AppendDigits(text, seconds % 60, 2);
}

void AppendSerialDate(QString& text, qint64 days)
{
    const QDate date = QDate(1899, 12, 30).addDays(days);
    AppendDigits(text, date.year(), 4);
    text += u'-';
    AppendDigits(text, date.month(), 2);
    text += u'-';
    AppendDigits(text, date.day(), 2);
}

// Digits and the separators of a database's date and time texts only, with
// no blank at either end.
bool IsPlainDateText(const QString& value)
{
    if (value.isEmpty() || value.front() == u' ' || value.back() == u' ')
        return false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'-' || u == u':' || u == u'.' || u == u' '))
            return false;
    }
    return true;
}

const QRegularExpression& TrailingZonePattern()
{
    static const QRegularExpression pattern(QStringLiteral("[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$"));
    return pattern;
}

// A match of the zone pattern is a time zone only when it follows a time
// (a ":" stands before it) and is set off from the seconds: by its sign, or
// by a character that cannot belong to the time (a blank, or the letters of
// "GMT"). "10:00:00" alone thus keeps its seconds, and "2024-03-15" its day.
bool IsTimeZoneMatch(const QString& value, qsizetype start)
{
    if (!QStringView(value).left(start).contains(u':'))
        return false;
    const QChar first = value[start];
    if (first == u'+' || first == u'-')
        return true;
    if (start == 0)
        return false;
    const QChar before = value[start - 1];
    return !before.isDigit() && before != u':' && before != u'.';
}

void DropTrailingMarker(QString& value, const QString& marker)
{
    if (value.endsWith(marker))
        value.chop(marker.size());
}

} // namespace

const QString TDateFormatParser::AutoDetect = QStringLiteral("Auto Detect");
const QString TDateFormatParser::DetectPerRecord = QStringLiteral("detect per record");
const QString TDateFormatParser::ColumnNotDetected = QStringLiteral("CANNOT DETECT");

TDateFormatParser::TDateFormatParser(const QLocale& locale)
    : m_detector(std::make_unique<TDateFormatDetector>()), m_translator(std::make_unique<TDateLocaleTranslator>(locale))
{
}

TDateFormatParser::~TDateFormatParser() = default;

void TDateFormatParser::Initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    for (int row = 0; row < TDateFormatDetector::RowCount(); ++row) {
        const QString& name = TDateFormatDetector::RowFormatName(row);
        const QString dbName = ToDBFormat(name);
        m_dbFormats.Add(dbName + m_dbFormats.NameValueSeparator + name);
        const QString key = dbName.toCaseFolded();
        if (!m_dbFormatByFoldedName.contains(key))
            m_dbFormatByFoldedName.insert(key, name);
    }
    InitNativeFormats();
    m_formatNames << AutoDetect;
    for (int i = 0; i < m_dbFormats.Count(); ++i)
        m_formatNames << m_dbFormats.Names(i);
}

const QStringList& TDateFormatParser::FormatNames()
{
    EnsureInitialized();
    return m_formatNames;
}

const TStringList& TDateFormatParser::DBFormats()
{
    EnsureInitialized();
    return m_dbFormats;
}

bool TDateFormatParser::IsNativeFormat(const QString& formatName)
{
    EnsureInitialized();
    return !m_nativeFormats.IsEmpty() && m_nativeFormats.IndexOf(formatName) >= 0;
}

void TDateFormatParser::ClearLocaleFormatCache()
{
    m_monthFormatCache.Clear();
    m_amPmFormatCache.Clear();
}

QString TDateFormatParser::DetectFormat(const QString& value)
{
    ClearLocaleFormatCache();
    return m_detector->Detect(value);
}

QString TDateFormatParser::DefaultDBFormat()
{
    return ToDBFormat(kDefaultFormat);
}

QString TDateFormatParser::DetectDBFormat(const QString& value)
{
    const QString result = ToDBFormat(DetectFormat(value));
    return result.compare(ColumnNotDetected, Qt::CaseInsensitive) == 0 ? DefaultDBFormat() : result;
}

QString TDateFormatParser::DetectColumnDBFormat(const TSampleRows& rows, int column)
{
    const QString defaultFormat = DefaultDBFormat();
    if (!SampleHasColumn(rows, column))
        return defaultFormat;
    // Only the last usable value decides; detection of the earlier ones
    // would only clear the caches again.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QString text = SampleValue(rows[i], column);
        if (!IsUsableSampleValue(text))
            continue;
        const QString format = DetectFormat(text);
        if (format.compare(ColumnNotDetected, Qt::CaseInsensitive) == 0 || format == defaultFormat)
            return defaultFormat;
        return ToDBFormat(format);
    }
    return defaultFormat;
}

QString TDateFormatParser::DetectColumnFormat(const TSampleRows& rows, int column)
{
    if (!SampleHasColumn(rows, column))
        return ColumnNotDetected;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QString text = SampleValue(rows[i], column);
        if (!text.isEmpty())
            return DetectFormat(text);
    }
    return ColumnNotDetected;
}

QString TDateFormatParser::NormalizeFormatName(const QString& formatName) const
{
    const bool isoDate = formatName.contains(kIsoDate, Qt::CaseInsensitive);
    return ToDBFormat(isoDate ? kIsoDateFormat : formatName);
}

QString TDateFormatParser::ToDBFormat(const QString& formatName) const
{
    return formatName;
}

QString TDateFormatParser::GetFunctionFormat(const QString& formatName) const
{
    return formatName;
}

void TDateFormatParser::InitNativeFormats() {}

void TDateFormatParser::ParseNativeFormat() {}

void TDateFormatParser::PrepareValue() {}

QString TDateFormatParser::FixedEffectiveFormat(const QString& format)
{
    const auto it = m_dbFormatByFoldedName.constFind(format.toCaseFolded());
    return it != m_dbFormatByFoldedName.cend() ? it.value() : format;
}

QString TDateFormatParser::ParseDate(const QString& value, const QString& format)
{
    EnsureInitialized();
    Value = value;
    if (value.isEmpty())
        return QString();
    if (!m_hasLastFormat || format != m_lastFormat) {
        m_lastFormat = format;
        m_lastPerRecord = format.compare(DetectPerRecord, Qt::CaseInsensitive) == 0;
        m_lastEffectiveFormat = m_lastPerRecord ? QString() : FixedEffectiveFormat(format);
        m_hasLastFormat = true;
        // Only the steps of a native, Excel or zoned format, or one detected
        // per value, look at digits; every other step changes letters, a
        // "T" or "_", none of which such a text has.
        const QString& fixed = m_lastEffectiveFormat;
        const bool digitsMatter = m_lastPerRecord || IsNativeFormat(fixed) || fixed == kExcelDateTime ||
                                  fixed == kExcelDate || fixed == kExcelTime || fixed.contains(kTimeZone) ||
                                  fixed.contains(kIsoDate);
        m_lastPlainText = digitsMatter ? TPlainText::Prepared : TPlainText::Unknown;
    }
    // A database's dates and times come here for every row of a copy: once
    // the first was bound as it is, the others of the format are too.
    const bool plain = m_lastPlainText != TPlainText::Prepared && IsPlainDateText(value);
    if (plain && m_lastPlainText == TPlainText::Kept) {
        EffectiveFormat = m_lastEffectiveFormat;
        return value;
    }
    EffectiveFormat = m_lastPerRecord ? m_detector->Detect(value) : m_lastEffectiveFormat;

    if (IsNativeFormat(EffectiveFormat))
        ParseNativeFormat();
    else if (EffectiveFormat == kExcelDateTime || EffectiveFormat == kExcelDate || EffectiveFormat == kExcelTime)
        ConvertExcelSerial();
    PrepareValue();
    if (plain)
        m_lastPlainText = Value == value ? TPlainText::Kept : TPlainText::Prepared;
    return Value;
}

void TDateFormatParser::ConvertExcelSerial()
{
    const double serial = ReadExcelSerial(Value);
    // Rounded to the millisecond first, as the date type stores it, so
    // 0.99999999 is the next midnight rather than 23:59:59.
    const qint64 ms = std::llround(serial * kMsPerDay);
    QString text;
    text.reserve(19);
    if (serial < 1) {
        AppendTimeOfDay(text, std::abs(ms) % kMsPerDay);
    } else {
        AppendSerialDate(text, ms / kMsPerDay);
        if (Value.contains(u'.')) {
            text += u' ';
            AppendTimeOfDay(text, ms % kMsPerDay);
        }
    }
    Value = text;
}

bool TDateFormatParser::IsIsoDate() const
{
    return EffectiveFormat.contains(kIsoDate);
}

bool TDateFormatParser::HasTimeZone() const
{
    return EffectiveFormat.contains(kTimeZone) || IsIsoDate();
}

void TDateFormatParser::StripTimeZone()
{
    if (!HasTimeZone())
        return;
    // Only formats that end with the zone (or ISODate values) carry it at
    // the end of the value; in "dy mon dd hh24:mi:ss TZR yyyy" the year
    // ends it and must stay.
    if (IsIsoDate() || EffectiveFormat.trimmed().endsWith(kTimeZone)) {
        const QRegularExpressionMatch match = TrailingZonePattern().match(Value);
        if (match.hasMatch() && IsTimeZoneMatch(Value, match.capturedStart()))
            Value.truncate(match.capturedStart());
    }
    DropTrailingMarker(Value, QStringLiteral("GMT"));
    DropTrailingMarker(Value, QStringLiteral("UTC"));
}

void TDateFormatParser::UnwrapIsoDate()
{
    if (!IsIsoDate())
        return;
    static const QString startMarker = QStringLiteral("ISODate(\"");
    static const QString endMarker = QStringLiteral("\")");
    const qsizetype start = Value.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return;
    const qsizetype inner = start + startMarker.size();
    const qsizetype end = Value.indexOf(endMarker, inner);
    if (end < 0)
        return;
    Value = Value.mid(inner, end - inner);
}

void TDateFormatParser::ReplaceDateTimeSeparator()
{
    for (qsizetype pos = Value.indexOf(u'T', 1); pos > 0 && pos + 1 < Value.size();
         pos = Value.indexOf(u'T', pos + 1)) {
        if (Value[pos - 1].isDigit() && Value[pos + 1].isDigit()) {
            Value[pos] = u' ';
            return;
        }
    }
}

void TDateFormatParser::TranslateAmPm()
{
    bool needed = m_amPmFormatCache.IndexOf(EffectiveFormat) >= 0;
    if (!needed && EffectiveFormat.contains(QStringLiteral("AM")) && m_translator->ContainsLocalAmPm(Value)) {
        m_amPmFormatCache.Add(EffectiveFormat);
        needed = true;
    }
    if (needed)
        Value = m_translator->TranslateAmPm(Value);
}

void TDateFormatParser::TranslateMonthNames()
{
    bool needed = m_monthFormatCache.IndexOf(EffectiveFormat) >= 0;
    if (!needed && EffectiveFormat.contains(QStringLiteral("MON"), Qt::CaseInsensitive) &&
        m_translator->ContainsLocalMonth(Value)) {
        m_monthFormatCache.Add(EffectiveFormat);
        needed = true;
    }
    if (needed)
        Value = m_translator->TranslateMonths(Value);
}
