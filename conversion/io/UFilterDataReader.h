#pragma once

#include "core/protocols/UDataReader.h"

// A reader that wraps another and forwards every operation to it, so that a
// subclass changes only what it must. OpenForSample and OpenFirst keep the
// base behaviour: they open the whole inner source through Open.
class TFilterDataReader : public TDataReader {
    LVX_CLASS(TFilterDataReader)
public:
    // The inner reader is not owned and must outlive the wrapper.
    explicit TFilterDataReader(TDataReader& inner) : Inner(&inner) {}

    TDataReader* Inner;

    int GetRowIndex() override { return Inner->GetRowIndex(); }
    QString GetPositionText() override { return Inner->GetPositionText(); }
    int GetPositionRow() override { return Inner->GetPositionRow(); }
    QString PositionTextOf(int positionRow) override { return Inner->PositionTextOf(positionRow); }
    bool HasFieldNames() override { return Inner->HasFieldNames(); }
    QString GetDescription() override;
    void Open() override { Inner->Open(); }
    void Close() override { Inner->Close(); }
    void GotoIndex(int rowIndex) override { Inner->GotoIndex(rowIndex); }
    bool HasNext() override { return Inner->HasNext(); }
    void Next() override { Inner->Next(); }
    QString GetColumnName(int columnIndex) override { return Inner->GetColumnName(columnIndex); }
    QString GetValue(int columnIndex) override { return Inner->GetValue(columnIndex); }
    QString FilteredValue(int columnIndex) override { return Inner->FilteredValue(columnIndex); }
    bool FiltersValue(int columnIndex) override { return Inner->FiltersValue(columnIndex); }
    int GetRowCount() override { return Inner->GetRowCount(); }
    int GetColumnCount() override { return Inner->GetColumnCount(); }
    QString GetDesc() override { return Inner->GetDesc(); }
    QString GetBadFileName() override { return Inner->GetBadFileName(); }
};
