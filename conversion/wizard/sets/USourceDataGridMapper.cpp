/*
 * Draws a source's sample rows into a grid, with column names along the top and row numbers down
 * the left.
 */
#include "conversion/wizard/sets/USourceDataGridMapper.h"

#include "conversion/session/USourceOptions.h"
#include "conversion/wizard/pages/UStringGrid.h"

#include <QTableWidget>

void TSourceDataGridMapper::Fill()
{
    if (!Grid || !SourceOptions)
        return;
    QTableWidget& grid = *Grid;
    const int columns = SourceOptions->OriginColumnCount();
    const TSampleRows& rows = SourceOptions->SampleRows;
    grid.clearContents();
    // One extra column and row hold the headings, with a minimum of 2 by 2. Three columns and ten
    // rows give 4 by 11.
    StringGrid::SetSize(grid, columns == 0 ? 2 : columns + 1, rows.isEmpty() ? 2 : int(rows.size()) + 1);
    for (int i = 0; i < columns; ++i) {
        const QString name = SourceOptions->ColumnNames[i];
        StringGrid::SetCell(grid, i + 1, 0, name);
        // An empty name leaves the column width alone.
        if (!name.isEmpty())
            grid.setColumnWidth(i + 1, StringGrid::TextWidth(grid, name));
    }
    for (int r = 0; r < int(rows.size()); ++r) {
        StringGrid::SetCell(grid, 0, r + 1, QString::number(r + 1));
        // A row shorter than the column count leaves its last cells blank, and extra values are
        // ignored.
        for (int i = 0; i < columns && i < int(rows[r].size()); ++i) {
            StringGrid::SetCell(grid, i + 1, r + 1, rows[r][i]);
            StringGrid::FitColumn(grid, i + 1, rows[r][i]);
        }
    }
}
