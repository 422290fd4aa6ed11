/*
 * Reads rows from lists in memory through the reader interface, with failures a test can plant.
 * Open puts the position on row 1, and HasNext decides from the open state and the position
 * whether there is a current row, which GetValue requires. Rows count from 1 and columns from 0.
 */
#include "MemoryDataReader.h"

#include "platform/Exception.h"

TMemoryDataReader::TMemoryDataReader(QStringList columnNames, QList<QStringList> rows)
    : m_columnNames(std::move(columnNames)), m_rows(std::move(rows))
{
    // Checking each row's width here lets GetValue test the column against the names alone.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].size() != m_columnNames.size())
            throw Exception(QStringLiteral("TMemoryDataReader: row %1 has %2 values for %3 columns")
                                .arg(i + 1)
                                .arg(m_rows[i].size())
                                .arg(m_columnNames.size()));
    }
}

QList<QStringList> TMemoryDataReader::NumberedRows(int count, int columns)
{
    // NumberedRows(2, 2) gives {"1.0", "1.1"} and {"2.0", "2.1"}.
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("%1.%2").arg(i).arg(c);
        rows << row;
    }
    return rows;
}

void TMemoryDataReader::FailRead(int row, int column, const QString& message)
{
    m_readFailures.insert({row, column}, message);
}

void TMemoryDataReader::Open()
{
    // Counted before the error is raised, so failed attempts count too.
    ++OpenCount;
    if (!OpenError.isEmpty())
        throw Exception(OpenError);
    IsOpen = true;
    RowIndex = 1;
}

void TMemoryDataReader::Close()
{
    ++CloseCount;
    IsOpen = false;
}

void TMemoryDataReader::GotoIndex(int rowIndex)
{
    GotoCalls << rowIndex;
    // The position is taken unchecked; outside the table HasNext gives false and GetValue raises.
    RowIndex = rowIndex;
}

bool TMemoryDataReader::HasNext()
{
    return IsOpen && RowIndex >= 1 && RowIndex <= m_rows.size();
}

void TMemoryDataReader::Next()
{
    ++RowIndex;
}

QString TMemoryDataReader::GetColumnName(int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= m_columnNames.size())
        throw Exception(QStringLiteral("TMemoryDataReader: no column %1").arg(columnIndex));
    return m_columnNames[columnIndex];
}

QString TMemoryDataReader::GetValue(int columnIndex)
{
    if (!HasNext())
        throw Exception(QStringLiteral("TMemoryDataReader: no current row"));
    if (columnIndex < 0 || columnIndex >= m_columnNames.size())
        throw Exception(QStringLiteral("TMemoryDataReader: no column %1").arg(columnIndex));
    // Planted failures use the caller's row number, while the list index is one less: row 2 is
    // m_rows[1].
    auto failure = m_readFailures.constFind({RowIndex, columnIndex});
    if (failure != m_readFailures.constEnd())
        throw Exception(*failure);
    return m_rows[RowIndex - 1][columnIndex];
}

int TMemoryDataReader::GetRowCount()
{
    // Comes first: a closed reader gives 0 here even when the row count is set as unknown.
    if (CountsOnOpen && !IsOpen)
        return 0;
    return RowCountKnown ? int(m_rows.size()) : -1;
}

int TMemoryDataReader::GetColumnCount()
{
    return int(m_columnNames.size());
}
