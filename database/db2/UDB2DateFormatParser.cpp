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
    return format;
}

void TDB2DateFormatParser::PrepareValue()
{
    TranslateAmPm();
    TranslateMonthNames();
    UnwrapIsoDate();
    StripTimeZone();
    ReplaceDateTimeSeparator();
}
