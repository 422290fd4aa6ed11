#pragma once

#include "conversion/io/UFilterDataReader.h"

// Shows a range of the inner reader's rows: at most RowLimit rows from the
// inner row StartRow on, numbered from 1.
class TPartRowDataReader : public TFilterDataReader {
    LVX_CLASS(TPartRowDataReader)
public:
    TPartRowDataReader(TDataReader& inner, int startRow, int rowLimit)
        : TFilterDataReader(inner), StartRow(startRow), RowLimit(rowLimit)
    {
    }

    // The first inner row shown, 1-based.
    int StartRow;
    // The most rows shown.
    int RowLimit;

    // The rows left from StartRow, at most RowLimit, never below 0; -1 when
    // the inner reader cannot tell (and the range is not empty).
    int GetRowCount() override;
    void GotoIndex(int rowIndex) override;
    int GetRowIndex() override;
    // Ends with the inner reader or after RowLimit rows, so a range over a
    // reader that cannot tell its row count still stops at its limit.
    bool HasNext() override;
};
