#pragma once

#include "core/protocols/UDataConvertModel.h"

// Which rows of a source a run loads: all, or a range after skipped rows.
class TConvertRowsSelectOptions : public TDataConvertModel {
    LVX_CLASS(TConvertRowsSelectOptions)
public:
    // "part" in any letter case loads a range; anything else ("All") all rows.
    QString LoadRowsType;
    // Rows of the range.
    qint32 LoadRows = 0;
    // Rows skipped before the range.
    qint32 SkipRows = 0;

    // LoadRowsType is "part" in any letter case.
    bool LoadsPartOfRows() const;

    // LoadRowsType, LoadRows, SkipRows.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // Missing keys read as empty and 0.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};
