#include "database/db2/UDB2DateFormatParser.h"

#include <QRegularExpression>

namespace {

// The "T" of an ISO date-time format: after the day, month or year element
// and before the hour element ("YYYY-MM-DDTHH24:MI:SS").
const QRegularExpression& FormatDateTimeSeparator()
{
    static const QRegularExpression pattern(QStringLiteral("(?<=[DMY])T(?=H)"));
    return pattern;
}

// A zone marker that ends a format or value once the offset is gone: "Z"
// right after the seconds or their fraction (a digit of the value; "SS",
// "FF3" or a format name's "fff"), "GMT" or "UTC" after a blank.
const QRegularExpression& ZoneMarker()
{
    static const QRegularExpression pattern(QStringLiteral("(?<=[0-9SF])Z$|\\s*\\b(GMT|UTC)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A signed offset between blanks, taken with the blank before it.
const QRegularExpression& InnerOffset()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+[+-](2[0-4]|1[0-9]|0?[0-9]):?([0-5][0-9])?(?=\\s)"));
    return pattern;
}

} // namespace

QString TDB2DateFormatParser::ToDBFormat(const QString& formatName) const
{
    QString result = formatName;
    for (int n = 12; n >= 1; --n) {
        const QString run(n, u'f');
        if (result.contains(run))
            result.replace(run, QStringLiteral("FF") + QString::number(n));
    }
    return result.toUpper();
}

QString TDB2DateFormatParser::GetFunctionFormat(const QString& formatName) const
{
    QString format = NormalizeFormatName(formatName);
    format.replace(QStringLiteral("EXCEL DATETIME"), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    format.replace(QStringLiteral("EXCEL DATE"), QStringLiteral("YYYY-MM-DD"));
    format.replace(QStringLiteral("EXCEL TIME"), QStringLiteral("HH24:MI:SS"));
    format.remove(QStringLiteral(" TZR"));
    format.remove(QStringLiteral("TZR"));
    const QRegularExpressionMatch separator = FormatDateTimeSeparator().match(format);
    if (separator.hasMatch())
        format[separator.capturedStart()] = u' ';
    // TIMESTAMP_FORMAT knows no zone and no separator but - . / , ' ; :
    // and blank: the zone markers go (PrepareValue takes them off the
    // value), an underscore is a blank in format and value alike.
    format.remove(ZoneMarker());
    format.replace(u'_', u' ');
    return format;
}

void TDB2DateFormatParser::PrepareValue()
{
    TranslateAmPm();
    TranslateMonthNames();
    UnwrapIsoDate();
    StripTimeZone();
    ReplaceDateTimeSeparator();
    // What GetFunctionFormat took off the format goes from the value too:
    // an offset inside the value ("dy mon dd hh24:mi:ss TZR yyyy"), zone
    // markers and the blanks before them.
    const TFormatTraits& traits = Traits();
    if (traits.InnerOffset)
        Value.remove(InnerOffset());
    if (traits.ZoneMarker) {
        Value.remove(ZoneMarker());
        while (!Value.isEmpty() && Value.back().isSpace())
            Value.chop(1);
    }
    if (traits.Underscore)
        Value.replace(u'_', u' ');
}

const TDB2DateFormatParser::TFormatTraits& TDB2DateFormatParser::Traits()
{
    if (m_traits.Valid && m_traits.Format == EffectiveFormat)
        return m_traits;
    const QString format = EffectiveFormat.toUpper();
    m_traits.Format = EffectiveFormat;
    m_traits.Valid = true;
    m_traits.InnerOffset = HasTimeZone() && !IsIsoDate() && !format.trimmed().endsWith(QStringLiteral("TZR"));
    m_traits.ZoneMarker = HasTimeZone() || format.contains(ZoneMarker());
    m_traits.Underscore = format.contains(u'_');
    return m_traits;
}
