#pragma once

#include "platform/cli/UniField.h"

#include <QByteArray>

#include <memory>
#include <vector>

// Reads the result set open on an ODBC statement forward, one row at a
// time, fetching blocks of rows from the driver. Columns of bounded size
// are bound to buffers of FetchRows rows; a result with a large-object or
// unbounded column is read a row at a time with SQLGetData, in pieces, so
// a value of any size arrives whole. Values become TUniCell texts in the
// fixed forms TUniField describes. Not for use outside platform/cli.
class TUniResultSet {
public:
    struct TOptions {
        int FetchRows = 50;
        bool TrimFixedChar = true; // drop trailing blanks of CHAR/GRAPHIC values
        bool UseUnicode = false;   // report character columns with the wide field types
        bool DescribeBase = false; // ask the driver where each column comes from
    };

    // Describes the columns of the result open on `statement` (an SQLHSTMT).
    TUniResultSet(void* statement, const TOptions& options);
    ~TUniResultSet();

    const std::vector<TUniColumnInfo>& Columns() const { return m_columns; }
    // The next row into `row`; false at the end of the result.
    bool Fetch(TUniRow& row);
    // The statement handle (SQLHSTMT) it reads; not owned.
    void* Statement() const { return m_statement; }

private:
    struct TColumn;
    // Binds every column to a buffer of a block of rows; `sizes` are the
    // columns' sizes as the driver describes them (SQLULEN).
    void BindBlock(const std::vector<unsigned long>& sizes);
    // Asks the driver for blocks of `rows` rows; returns the rows it gives.
    int SetBlockSize(int rows);
    bool FetchBlock();
    void ReadBound(TUniRow& row, qsizetype index);
    void ReadUnbound(TUniRow& row);
    // A text, decimal or binary value of column `index` read in pieces.
    void ReadPiecesInto(TUniCell& cell, int index, bool binary, bool decimal);

    void* m_statement;
    TOptions m_options;
    std::vector<TUniColumnInfo> m_columns;
    std::vector<std::unique_ptr<TColumn>> m_bound;
    bool m_blockMode = true;
    unsigned long m_rowsInBlock = 0; // SQLULEN
    unsigned long m_nextInBlock = 0;
    std::vector<unsigned short> m_rowStatus;
    QByteArray m_piece; // SQLGetData's buffer
    bool m_end = false;
};
