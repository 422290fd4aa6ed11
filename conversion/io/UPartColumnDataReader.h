#pragma once

#include "conversion/io/UFilterDataReader.h"

class TStringList;

// Shows only the selected columns of the inner reader, in the selected
// order: column i of the wrapper is the inner column whose 0-based number
// is the text Columns[i].
class TPartColumnDataReader : public TFilterDataReader {
    LVX_CLASS(TPartColumnDataReader)
public:
    // Neither is owned; the columns are the source options' selection.
    TPartColumnDataReader(TDataReader& inner, const TStringList& columns) : TFilterDataReader(inner), Columns(&columns)
    {
    }

    const TStringList* Columns;

    QString GetColumnName(int columnIndex) override;
    QString GetValue(int columnIndex) override;
    QString FilteredValue(int columnIndex) override;
    bool FiltersValue(int columnIndex) override;
    int GetColumnCount() override;

private:
    // The inner column number of a wrapper column; raises for a column
    // beyond the selection or an entry that is not a column number.
    int InnerColumn(int columnIndex) const;
};
