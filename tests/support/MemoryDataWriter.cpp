/*
 * Collects written records in memory and raises planted errors. BeginRecord starts a row of null
 * values, SetValue fills it by column, and Write appends it to Rows. Failures are keyed by the
 * record number that BeginRecord advances.
 */
#include "MemoryDataWriter.h"

#include "platform/Exception.h"

TMemoryDataWriter::TMemoryDataWriter(const QStringList& fieldNames) : m_fieldNames(fieldNames) {}

void TMemoryDataWriter::FailSetValue(int record, int column, const QString& message)
{
    m_setValueFailures.insert({record, column}, message);
}

void TMemoryDataWriter::FailWrite(int record, const QString& message)
{
    m_writeFailures.insert(record, message);
}

void TMemoryDataWriter::BeforeWork()
{
    ++BeforeWorkCount;
    if (!BeforeWorkError.isEmpty())
        throw Exception(BeforeWorkError);
}

void TMemoryDataWriter::BeginRecord()
{
    // A record that fails still uses up its number, so with a failure planted for record 2, record
    // 3 keeps its number though it may be second in Rows.
    ++RecordCount;
    CurrentRow = QStringList(m_fieldNames.Count(), QString());
}

void TMemoryDataWriter::SetValue(int columnIndex, const QString& value)
{
    if (columnIndex < 0 || columnIndex >= CurrentRow.size())
        throw Exception(QStringLiteral("TMemoryDataWriter: no column %1").arg(columnIndex));
    auto failure = m_setValueFailures.constFind({RecordCount, columnIndex});
    if (failure != m_setValueFailures.constEnd())
        throw Exception(*failure);
    CurrentRow[columnIndex] = value;
}

void TMemoryDataWriter::Write()
{
    // Raised before the append, so the failed record is absent from Rows.
    auto failure = m_writeFailures.constFind(RecordCount);
    if (failure != m_writeFailures.constEnd())
        throw Exception(*failure);
    Rows << CurrentRow;
}

void TMemoryDataWriter::ReadSourceSample(const TSampleRows& rows)
{
    ++SampleReadCount;
    SampleRows = rows;
}
