#pragma once

#include "core/protocols/UDataReader.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

// A table held in memory, so that tests of anything that reads rows need no
// database. Build it from a table literal, the column names and the rows
// (QString() is NULL):
//
//     TMemoryDataReader reader({"ID", "NAME"},
//                              {{"1", "Ann"},
//                               {"2", QString()}});
//     reader.FailRead(2, 1, "bad value");   // row 2, column 1 cannot be read
//     reader.RowCountKnown = false;         // GetRowCount gives -1
//
// It behaves as a database reader: Open stands on row 1, Next moves on,
// values are read from the current row only. What the caller did is kept
// in the counters below.
class TMemoryDataReader : public TDataReader {
    LVX_CLASS(TMemoryDataReader)
public:
    TMemoryDataReader(QStringList columnNames, QList<QStringList> rows);

    // Rows "1.0", "1.1", ...: the row number, a dot, the column number.
    static QList<QStringList> NumberedRows(int count, int columns = 1);

    // --- Settings
    bool RowCountKnown = true;
    // GetRowCount gives 0 until the reader is open, as database readers do.
    bool CountsOnOpen = false;
    QString Desc = QStringLiteral("From Memory");
    QString BadFileName;
    // When not empty, Open raises it.
    QString OpenError;
    void SetHasFieldNames(bool value) { FieldNamesPresent = value; }
    // GetValue (and so FilteredValue) of that row (1-based) and column raises the message.
    void FailRead(int row, int column, const QString& message = QStringLiteral("Read failed"));

    // --- What happened
    int OpenCount = 0;
    int CloseCount = 0;
    bool IsOpen = false;
    // Every GotoIndex argument, in order.
    QList<int> GotoCalls;

    // --- TDataReader
    void Open() override;
    void Close() override;
    void GotoIndex(int rowIndex) override;
    bool HasNext() override;
    void Next() override;
    QString GetColumnName(int columnIndex) override;
    QString GetValue(int columnIndex) override;
    int GetRowCount() override;
    int GetColumnCount() override;
    QString GetDesc() override { return Desc; }
    QString GetBadFileName() override { return BadFileName; }

    const QStringList& ColumnNames() const { return m_columnNames; }
    const QList<QStringList>& Rows() const { return m_rows; }

private:
    QStringList m_columnNames;
    QList<QStringList> m_rows;
    QMap<QPair<int, int>, QString> m_readFailures;
};
