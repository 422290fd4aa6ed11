/*
 * Turns dates, times and durations into text and measures elapsed time. Digits come from the C
 * locale; the user's locale decides only the separator between hours, minutes and seconds, and SQL
 * timestamps ignore even that. The one state kept is the tick clock, started on first use.
 */
#include "core/text/UTimeUtil.h"

#include "core/text/StrUtilsEx.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

QChar LocaleTimeSeparator()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    const qsizetype h = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (h >= 0) {
        qsizetype i = h;
        while (i < format.size() && (format[i] == u'h' || format[i] == u'H'))
            ++i;
        // A letter or an apostrophe right after the hours, as in HH'h'mm, is no separator and
        // leads to the fallback.
        if (i < format.size() && !format[i].isLetter() && format[i] != u'\'')
            return format[i];
    }
    return u':';
}

QString FormatLocaleDateTime(const QDateTime& time, const QString& format)
{
    QString text = QLocale::c().toString(time, format);
    const QChar sep = LocaleTimeSeparator();
    if (sep != u':')
        text.replace(u':', sep);
    return text;
}

double GetTickCountMs()
{
    // The clock starts on the first call, which returns nearly 0, so only the difference between
    // two calls means anything.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(clock.nsecsElapsed()) / 1e6;
}

QString FormatElapsedTime(double ms)
{
    long long hours = 0;
    if (ms >= 3600000) {
        hours = static_cast<long long>(std::floor(ms / 3600000));
        ms -= hours * 3600000.0;
    }
    long long minutes = 0;
    if (ms >= 60000) {
        minutes = static_cast<long long>(std::floor(ms / 60000));
        ms -= minutes * 60000.0;
    }
    // For 3725000 ms, 1 hour and 2 minutes are already taken off and 5000 ms remain: 01:02:05.
    // Rounding comes last and carries nothing into the minutes.
    const auto seconds = static_cast<long long>(std::nearbyint(ms / 1000));
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QChar(u'0'))
        .arg(minutes, 2, 10, QChar(u'0'))
        .arg(seconds, 2, 10, QChar(u'0'));
}

double EstimateRemainingTime(double elapsed, double done, double total)
{
    if (done == 0 || total == 0)
        return 0;
    // With 30 elapsed and 25 of 100 done: 30 / 0.25 - 30 = 90, in the unit of elapsed.
    return elapsed / (done / total) - elapsed;
}

QString ExpandDatePlaceholders(const QString& text)
{
    // The clock is read once, so the date and time parts agree even when midnight passes
    // meanwhile.
    return ExpandDatePlaceholders(text, QDateTime::currentDateTime());
}

QString ExpandDatePlaceholders(const QString& text, const QDateTime& now)
{
    if (!text.contains(u'#'))
        return text;
    const QLocale c = QLocale::c();
    // The marker #mm# is the month and #mi# the minute, where Qt's formats have MM and mm.
    const std::pair<const char16_t*, QString> parts[] = {
        {u"#yyyy#", c.toString(now, QStringLiteral("yyyy"))}, {u"#mm#", c.toString(now, QStringLiteral("MM"))},
        {u"#dd#", c.toString(now, QStringLiteral("dd"))},     {u"#hh#", c.toString(now, QStringLiteral("HH"))},
        {u"#mi#", c.toString(now, QStringLiteral("mm"))},     {u"#ss#", c.toString(now, QStringLiteral("ss"))},
    };
    QString result = text;
    for (const auto& [marker, value] : parts)
        result = FastStringReplace(result, QString::fromUtf16(marker), value, rfReplaceAll | rfIgnoreCase);
    return result;
}

QString FormatDateText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd"));
}

QString FormatTimeText(const QDateTime& time)
{
    return FormatLocaleDateTime(time, QStringLiteral("HH:mm:ss"));
}

QString FormatDateTimeText(const QDateTime& time)
{
    return FormatLocaleDateTime(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FormatSqlTimeStamp(const TSQLTimeStamp& ts)
{
    // The precisions pad with zeros, so 5 in Fractions prints as .005.
    return QString::asprintf("%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3u", ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute,
                             ts.Second, ts.Fractions);
}

QString FormatSqlTimeStampOffset(const TSQLTimeStampOffset& ts)
{
    return FormatSqlTimeStamp(ts) + QString::asprintf(" %.2d:%.2d", ts.TimeZoneHour, ts.TimeZoneMinute);
}
