/*
 * Answers column questions by turning the wrapper's column number into an inner one and passing
 * the call on, so names, values and filtering share one mapping. With entries "2" and "0", wrapper
 * column 0 reads inner column 2.
 */
#include "conversion/io/UPartColumnDataReader.h"

#include "core/text/UStringList.h"
#include "platform/Exception.h"

int TPartColumnDataReader::InnerColumn(int columnIndex) const
{
    if (columnIndex < 0 || columnIndex >= Columns->Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(columnIndex));
    bool ok = false;
    // A failed toInt returns 0, which is also a real column number, so only ok tells them apart.
    const int column = (*Columns)[columnIndex].trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg((*Columns)[columnIndex]));
    return column;
}

QString TPartColumnDataReader::GetColumnName(int columnIndex)
{
    return Inner->GetColumnName(InnerColumn(columnIndex));
}

QString TPartColumnDataReader::GetValue(int columnIndex)
{
    return Inner->GetValue(InnerColumn(columnIndex));
}

QString TPartColumnDataReader::FilteredValue(int columnIndex)
{
    return Inner->FilteredValue(InnerColumn(columnIndex));
}

bool TPartColumnDataReader::FiltersValue(int columnIndex)
{
    return Inner->FiltersValue(InnerColumn(columnIndex));
}

int TPartColumnDataReader::GetColumnCount()
{
    return Columns->Count();
}
