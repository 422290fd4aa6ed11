/*
 * Finds a column's date format from sample rows with the structure's own parser and returns it in
 * database notation, or empty when the result is unusable.
 */
#include "conversion/session/UFileDateFormatMatcher.h"

#include "core/formats/UDateFormatParser.h"
#include "database/dictionary/UTableStruct.h"

TDateFormatParser* TFileDateFormatMatcher::GetDateFormatParser()
{
    return &m_tableStruct.DateFormatParser();
}

QString TFileDateFormatMatcher::DetectDateFormat(int columnIndex, const TSampleRows& rows)
{
    TDateFormatParser& parser = *GetDateFormatParser();
    const QString format = parser.DetectColumnFormat(rows, columnIndex);
    // The first two tests ignore case; "yyyymm" must match as returned.
    const QString upper = format.toUpper();
    if (upper == u"CANNOT DETECT" || upper.contains(u"EXCEL") || format == u"yyyymm")
        return QString();
    return parser.ToDBFormat(format);
}
