#pragma once

#include "core/UObject.h"
#include "core/USampleRows.h"

class TStringList;
class TTableStruct;

// A row sink that takes column values as text (a null QString is SQL NULL).
//
// The conversion engine drives it so: NeedInitBySourceTableStruct and, when
// true, InitBySourceTableStruct; NeedReadSourceSample and, when true,
// ReadSourceSample; GetDescription; GetWriteColumnCount; GetDesc;
// BeforeWork; per row BeginRecord, SetValue of each column, Write;
// AfterWork.
class TDataWriter : public TObject {
    LVX_CLASS(TDataWriter)
public:
    // The destination's field names in column order; the list belongs to the writer.
    virtual const TStringList& GetFieldNames() = 0;
    // Once before the first row of a run.
    virtual void BeforeWork() {}
    // Once after the last row of a run.
    virtual void AfterWork() {}
    virtual void BeginRecord() {}
    virtual void SetValue(int columnIndex, const QString& value) {}
    // Writes the current row.
    virtual void Write() {}
    // The destination's short description ("To File: ..."), the destination name of a run.
    virtual QString GetDesc() { return QString(); }
    virtual bool NeedInitBySourceTableStruct() { return true; }
    // Takes column names and types from the source's table structure.
    virtual void InitBySourceTableStruct(const TTableStruct& tableStruct) {}
    virtual bool NeedReadSourceSample() { return false; }
    // Looks at the sample rows the source options read (to detect date formats).
    virtual void ReadSourceSample(const TSampleRows& rows) {}

    QString GetDescription();
    int GetWriteColumnCount();
};
