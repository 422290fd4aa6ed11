#pragma once

#include "core/rtti/UObject.h"

#include <QPointer>

class QTableWidget;
class TSourceOptions;

// Shows a source's column names and sample rows in a string grid.
class TSourceDataGridMapper : public TObject {
    LVX_CLASS(TSourceDataGridMapper)
public:
    // None when the page has no grid.
    QPointer<QTableWidget> Grid;
    // Not owned.
    TSourceOptions* SourceOptions = nullptr;

    // Titles in row 0, row numbers in column 0, a column per source column
    // (two columns and two rows at least), widths by FitColumn's rule.
    void Fill();
};
