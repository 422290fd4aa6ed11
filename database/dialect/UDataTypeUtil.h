#pragma once

#include "core/protocols/USampleRows.h"
#include "platform/cli/FieldType.h"

#include <QString>

// Column tests over sample rows, which decide the guessed type of a column.
// Each looks at the column's value in every row, in row order, and is false
// at once when there are no rows or the first row has no such column.

// The whole text reads as an invariant decimal number ("1.5", "-2e3").
bool IsNumberText(const QString& text);
// Empty values and "N/A" (any case) are skipped; true when at least one
// value was examined and every examined value is a number.
bool IsNumberColumn(const TSampleRows& rows, int column);
// As IsNumberColumn, each value a 32-bit signed integer.
bool IsIntegerColumn(const TSampleRows& rows, int column);
// As IsNumberColumn, each value a floating-point number written with the
// decimal separator given (the user's by default), or a 64-bit integer.
bool IsFloatColumn(const TSampleRows& rows, int column);
bool IsFloatColumn(const TSampleRows& rows, int column, QChar decimalSeparator);
// Some value, empty and "N/A" included, is longer than 255 characters.
bool IsLongTextColumn(const TSampleRows& rows, int column);

// ftDate, ftTime, ftDateTime, ftTimeStamp and ftTimeStampOffset.
bool IsDateTimeFieldType(TFieldType type);
// ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc,
// ftLargeint and ftShortint: values written as plain numbers.
bool IsNumericFieldType(TFieldType type);
