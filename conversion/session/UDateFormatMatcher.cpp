/*
 * Detects a column's date format by passing sample rows to whatever parser the virtual
 * GetDateFormatParser supplies; without a parser the results are empty.
 */
#include "conversion/session/UDateFormatMatcher.h"

#include "core/formats/UDateFormatParser.h"

QString TDateFormatMatcher::DetectDateFormat(int columnIndex, const TSampleRows& rows)
{
    TDateFormatParser* parser = GetDateFormatParser();
    return parser ? parser->DetectColumnDBFormat(rows, columnIndex) : QString();
}

QString TDateFormatMatcher::GetDateFormat(const QString& fieldName, int columnIndex, const TSampleRows& rows)
{
    // IsDateField is asked only once CanMatch holds, and the rows are examined only when all three
    // checks pass.
    if (!CanMatch() || !IsDateField(fieldName) || !GetDateFormatParser())
        return QString();
    return DetectDateFormat(columnIndex, rows);
}

QStringList TDateFormatMatcher::GetDateFormatList()
{
    TDateFormatParser* parser = GetDateFormatParser();
    return parser ? parser->FormatNames() : QStringList();
}
