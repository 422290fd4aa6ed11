#pragma once

#include "core/rtti/UObject.h"

// A forward row cursor over a source that hands out column values as text
// (a null QString is SQL NULL). Columns count from 0, rows from 1.
//
// The conversion engine drives it so: Open; GetBadFileName, HasFieldNames,
// GetColumnCount and GetColumnName of every column; GetDesc; GetRowCount;
// GotoIndex(1); then per row while HasNext: FilteredValue of each column,
// GetRowIndex, Next; finally Close. On a failure it also asks
// GetPositionText, GetColumnName and GetValue of the current row, and may
// read GetValue again after FilteredValue.
class TDataReader : public TObject {
    LVX_CLASS(TDataReader)
public:
    virtual int GetRowIndex() { return RowIndex; }
    // " Row " + the row index, with the leading blank the error texts
    // expect: PositionTextOf(GetPositionRow()).
    virtual QString GetPositionText();
    // The row GetPositionText names; PositionTextOf gives the same text for
    // it after the reader has moved on (the engine builds the texts of rows
    // it reports later only for those that fail).
    virtual int GetPositionRow() { return RowIndex; }
    virtual QString PositionTextOf(int positionRow);
    // The source carries column names (its rejected-row file gets a header).
    virtual bool HasFieldNames() { return FieldNamesPresent; }
    virtual QString GetDescription();
    // Opens the whole source and stands on the first row (or at the end).
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Opens for reading sample rows: the whole source unless overridden.
    virtual void OpenForSample() { Open(); }
    // Opens only the first rows (previews, samples): the whole source unless overridden.
    virtual void OpenFirst(int rowCount) { Open(); }
    virtual void GotoIndex(int rowIndex) = 0;
    // A current row is available.
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual QString GetColumnName(int columnIndex) = 0;
    // The raw value of a column of the current row.
    virtual QString GetValue(int columnIndex) = 0;
    // The value after the reader's own filtering; the engine reads values
    // only through this.
    virtual QString FilteredValue(int columnIndex) { return GetValue(columnIndex); }
    // True when FilteredValue of the column may give another text than
    // GetValue (a reader whose filtering changes values says so); otherwise
    // the engine keeps the filtered value as the raw one rather than
    // reading it again.
    virtual bool FiltersValue(int columnIndex) { return false; }
    // -1 when the reader cannot tell.
    virtual int GetRowCount() = 0;
    virtual int GetColumnCount() = 0;
    // The source's short description ("From Table: ..."), the source name of a run.
    virtual QString GetDesc() = 0;
    // Full path of the rejected-row file for this source.
    virtual QString GetBadFileName() = 0;

protected:
    // A concrete reader sets it to 1 when it opens and adds 1 on each Next.
    int RowIndex = 0;
    bool FieldNamesPresent = false;
};
