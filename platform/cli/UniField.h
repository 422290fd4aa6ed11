#pragma once

#include "platform/cli/FieldType.h"
#include "platform/cli/SqlTimeStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class TUniDataSet;

// One value of a result row: NULL, text (every type but the binary ones,
// in a fixed form that never depends on the locale) or bytes. When Null is
// set, Text and Bytes mean nothing (cells are reused from row to row).
struct TUniCell {
    bool Null = true;
    QString Text;
    QByteArray Bytes;
};
using TUniRow = std::vector<TUniCell>;

// How a result column is described.
struct TUniColumnInfo {
    QString Name;
    TFieldType DataType = ftUnknown;
    int SqlType = 0; // the driver's ODBC or DB2 CLI type code
    int Size = 0;    // characters of a text column, bytes of a binary one, digits of a decimal
    int Scale = 0;   // digits after the point; fraction digits of a time stamp
    bool Nullable = true;
    // Where the value comes from, as the driver tells when asked (a data set
    // with cached updates asks): the table's schema and name and the
    // column's name there; empty for an expression.
    QString BaseSchema;
    QString BaseTable;
    QString BaseColumn;
};

// A field of a data set: its description and the value of the data set's
// current row. The value texts are fixed forms that never depend on the
// user's locale and read back to the same value:
// - integers in digits; decimals with "." and every digit ("0.50", "-12.300");
// - floats in the shortest form that reads back the same ("0.1", "1e+20");
// - dates "yyyy-mm-dd", times "hh:mm:ss", time stamps "yyyy-mm-dd
//   hh:mm:ss.ffffff" with as many fraction digits as the column has
//   (".050000" keeps its zeros);
// - booleans "True"/"False";
// - binary values: AsBytes gives the bytes; AsString gives them one
//   character a byte (Latin-1), so toLatin1() gives the bytes back.
// NULL is a null QString from AsString, distinct from an empty text.
class TUniField {
public:
    TUniField(const TUniDataSet* dataSet, int index, TUniColumnInfo info);

    const QString& FieldName() const { return m_info.Name; }
    TFieldType DataType() const { return m_info.DataType; }
    int SqlType() const { return m_info.SqlType; }
    int Size() const { return m_info.Size; }
    int Precision() const { return m_info.Size; }
    int Scale() const { return m_info.Scale; }
    bool Required() const { return !m_info.Nullable; }
    int Index() const { return m_index; } // 0-based
    const TUniColumnInfo& ColumnInfo() const { return m_info; }

    bool IsNull() const;
    QString AsString() const;   // null QString for NULL
    QByteArray AsBytes() const; // text as UTF-8
    int AsInteger() const;      // raises when the value is not an integer
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;         // invalid for NULL; milliseconds precision
    TSQLTimeStamp AsSQLTimeStamp() const; // zeros for NULL; Fractions in milliseconds

private:
    const TUniCell& Cell() const;

    const TUniDataSet* m_dataSet;
    int m_index;
    TUniColumnInfo m_info;
};
