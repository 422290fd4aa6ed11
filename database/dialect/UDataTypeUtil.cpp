/*
 * Judges which type a column of sampled texts could have, and sorts field types into date-time and
 * numeric classes. The number tests each hand a per-value predicate to one shared walk, which
 * deals with a missing column, skipped values and the early exit; the long-text test walks the
 * rows itself, because there no value is skipped. The tests keep no state and overlap: a column of
 * 1 and 2 passes both the integer and the float test, so the caller's order of asking decides.
 */
#include "database/dialect/UDataTypeUtil.h"

#include "core/system/USystemUtil.h"
#include "core/text/UMathUtil.h"

#include <limits>

namespace {

constexpr int kLongTextLength = 255;

bool IsSkippedValue(const QString& text)
{
    // The match is exact apart from case: a text of blanks only, or "N/A" with a blank in front,
    // is not skipped and goes to the test.
    return text.isEmpty() || text.compare(u"N/A", Qt::CaseInsensitive) == 0;
}

// The walk shared by the number tests: skipped values count neither way,
// the first value that fails ends it.
template <class Test>
bool EveryExaminedValue(const TSampleRows& rows, int column, Test test)
{
    if (!SampleHasColumn(rows, column))
        return false;
    // Stays false when every value was skipped, so a column of nothing but empty texts and "N/A"
    // does not pass as numeric.
    bool examined = false;
    for (const QStringList& row : rows) {
        const QString text = SampleValue(row, column);
        if (IsSkippedValue(text))
            continue;
        if (!test(text))
            return false;
        examined = true;
    }
    return examined;
}

// Leading blanks, an optional sign and decimal digits, nothing after them,
// within the range given.
bool ReadInteger(const QString& text, qint64 min, qint64 max)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QStringView number = QStringView(text).mid(i);
    qsizetype k = 0;
    if (k < number.size() && (number[k] == u'+' || number[k] == u'-'))
        ++k;
    // Nothing left after the optional sign: an empty text, blanks only or a lone "-" is no
    // integer.
    if (k == number.size())
        return false;
    for (; k < number.size(); ++k)
        if (number[k] < u'0' || number[k] > u'9')
            return false;
    // Only digits remain here, so the conversion fails only beyond 64 bits. 2147483648 converts
    // but exceeds the 32-bit limit of IsIntegerColumn, while IsFloatColumn accepts it.
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    return ok && value >= min && value <= max;
}

bool IsFloatText(const QString& text, QChar decimalSeparator)
{
    if (decimalSeparator == u'.')
        return IsDecimalNumberText(text);
    // Written with the user's separator, so a "." is no decimal point here.
    if (text.contains(u'.'))
        return false;
    // With "," as the separator, "1,5" is tested as "1.5".
    QString invariant = text;
    invariant.replace(decimalSeparator, u'.');
    return IsDecimalNumberText(invariant);
}

} // namespace

bool IsNumberText(const QString& text)
{
    return IsDecimalNumberText(text);
}

bool IsNumberColumn(const TSampleRows& rows, int column)
{
    return EveryExaminedValue(rows, column, [](const QString& text) { return IsNumberText(text); });
}

bool IsIntegerColumn(const TSampleRows& rows, int column)
{
    return EveryExaminedValue(rows, column, [](const QString& text) {
        return ReadInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    });
}

bool IsFloatColumn(const TSampleRows& rows, int column)
{
    return IsFloatColumn(rows, column, GetSystemDecimalSeparator());
}

bool IsFloatColumn(const TSampleRows& rows, int column, QChar decimalSeparator)
{
    return EveryExaminedValue(rows, column, [decimalSeparator](const QString& text) {
        return IsFloatText(text, decimalSeparator) ||
               ReadInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    });
}

bool IsLongTextColumn(const TSampleRows& rows, int column)
{
    if (!SampleHasColumn(rows, column))
        return false;
    // Exactly 255 UTF-16 units is not yet long; 256 is, and one such value settles the column.
    for (const QStringList& row : rows)
        if (SampleValue(row, column).size() > kLongTextLength)
            return true;
    return false;
}

bool IsDateTimeFieldType(TFieldType type)
{
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset: return true;
    default: return false;
    }
}

bool IsNumericFieldType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint: return true;
    default: return false;
    }
}
