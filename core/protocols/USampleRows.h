#pragma once

#include <QList>
#include <QStringList>

// A sample of source rows read before the first row is written: one list a
// row, the values in column positions. The number of columns is that of
// the first row; a shorter later row reads as empty in its missing columns.
using TSampleRows = QList<QStringList>;

// The value at a column position of a row; empty when the row is shorter.
inline QString SampleValue(const QStringList& row, int column)
{
    return column >= 0 && column < row.size() ? row[column] : QString();
}

// True when the sample has a first row that holds the column position.
inline bool SampleHasColumn(const TSampleRows& rows, int column)
{
    return !rows.isEmpty() && column >= 0 && column < rows.first().size();
}
