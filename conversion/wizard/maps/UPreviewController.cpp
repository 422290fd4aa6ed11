/*
 * Shows sample source rows in a grid whose row 0 holds the destination field names and whose
 * column 0 holds the row numbers. A full load writes titles, then rows, then collapses the columns
 * a run does not read, and last realigns the view. A source change rewrites the rows, a field-map
 * change only the titles and the collapsed columns. The grid pointer clears itself when the widget
 * goes, so the methods test it before use.
 */
#include "conversion/wizard/maps/UPreviewController.h"

#include "conversion/session/UDestOptions.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/wizard/maps/UGridPreviewUIPackage.h"
#include "conversion/wizard/pages/UStringGrid.h"
#include "core/rtti/URttiUtil.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>
#include <QTableWidget>

void TGridPreviewController::InitUI(TPartUIPackage* package)
{
    Grid = TRttiUtil::CheckedCast<TGridPreviewUIPackage>(package)->grdPreview;
}

void TGridPreviewController::DoLoadSessionOptions()
{
    // The order matters: FillRows carries over the titles it finds in row 0, and it sets widths
    // again, so collapsing columns before it would be undone.
    FillHeader();
    FillRows();
    HideUnselectedColumns();
    KeepLeftColumn();
}

void TGridPreviewController::SourceChanged()
{
    FillRows();
    KeepLeftColumn();
}

void TGridPreviewController::Refresh()
{
    FillHeader();
    HideUnselectedColumns();
    KeepLeftColumn();
}

void TGridPreviewController::SelectColumn(int column)
{
    if (!Grid || column < 0 || column >= Grid->columnCount())
        return;
    // The Select flag adds to what is selected, so the old selection has to go first.
    Grid->clearSelection();
    const QItemSelection cells(Grid->model()->index(0, column), Grid->model()->index(Grid->rowCount() - 1, column));
    Grid->selectionModel()->select(cells, QItemSelectionModel::Select);
    int total = 0;
    for (int c = 0; c < Grid->columnCount(); ++c)
        total += Grid->columnWidth(c);
    // When all columns fit there is nothing to scroll.
    if (total <= Grid->viewport()->width())
        return;
    // The scroll bar counts columns, not pixels, unless the grid scrolls by
    // the pixel; its maximum keeps the last columns in sight.
    const QHeaderView& header = *Grid->horizontalHeader();
    // This pixel position serves a grid that scrolls by the pixel. Otherwise the value becomes the
    // number of sections not hidden to the left: column 3, with none moved or hidden, gives 3.
    int left = header.sectionPosition(column);
    if (Grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
        left = 0;
        for (int visual = 0; visual < header.visualIndex(column); ++visual)
            if (!header.isSectionHidden(header.logicalIndex(visual)))
                ++left;
    }
    Grid->horizontalScrollBar()->setValue(left);
    KeepLeftColumn(); // also where the scroll bar named the column already
}

void TGridPreviewController::KeepLeftColumn()
{
    // When scrolling by the pixel, the bar's value is already the offset.
    if (!Grid || Grid->horizontalScrollMode() != QAbstractItemView::ScrollPerItem)
        return;
    // As the view itself follows its scroll bar.
    const QScrollBar& bar = *Grid->horizontalScrollBar();
    QHeaderView& header = *Grid->horizontalHeader();
    // At the maximum the last column is aligned with the right edge. The test for a maximum above
    // 0 keeps a grid that needs no scrolling (value 0, maximum 0) out of this branch, which would
    // push its columns to the right.
    if (bar.maximum() > 0 && bar.value() == bar.maximum())
        header.setOffsetToLastSection();
    else
        header.setOffsetToSectionPosition(bar.value());
    // The offset moves only the header; the cells need a repaint to line up with it.
    Grid->viewport()->update();
}

void TGridPreviewController::FillRows()
{
    if (!Grid || !SourceOptions)
        return;
    QTableWidget& grid = *Grid;
    // The titles stay: FillHeader wrote them from the field map.
    QStringList titles;
    // Column 0 is collected too, so that an index in titles equals the grid column.
    for (int c = 0; c < grid.columnCount(); ++c)
        titles << StringGrid::Cell(grid, c, 0);
    grid.clearContents();
    // Shrinking to two columns and two rows drops whatever a larger earlier source left behind.
    // With 3 source columns and 2 sample rows the grid then grows to 4 columns and, row by row, to
    // 3 rows.
    StringGrid::SetSize(grid, 2, 2);
    grid.setColumnWidth(1, 64);
    const int columns = SourceOptions->OriginColumnCount();
    if (columns > 0) {
        StringGrid::SetSize(grid, columns + 1, 2);
        for (int c = 1; c <= columns; ++c) {
            // A column the old grid did not have yields an empty title here.
            const QString header = titles.value(c);
            StringGrid::SetCell(grid, c, 0, header);
            if (!header.isEmpty())
                StringGrid::FitColumn(grid, c, header);
            StringGrid::SetCell(grid, c, 1, QString());
        }
    }
    const TSampleRows& rows = SourceOptions->SampleRows;
    for (int r = 0; r < int(rows.size()); ++r) {
        StringGrid::SetSize(grid, grid.columnCount(), r + 2);
        grid.setColumnWidth(0, 20);
        StringGrid::SetCell(grid, 0, r + 1, QString::number(r + 1));
        // A sample row may be shorter or longer than the column count: missing cells are not
        // written, surplus ones are ignored.
        for (int c = 0; c < columns && c < int(rows[r].size()); ++c) {
            StringGrid::SetCell(grid, c + 1, r + 1, rows[r][c]);
            StringGrid::FitColumn(grid, c + 1, rows[r][c]);
        }
    }
}

void TGridPreviewController::FillHeader()
{
    if (!Grid || !SourceOptions || !DestOptions)
        return;
    QTableWidget& grid = *Grid;
    const int columns = SourceOptions->OriginColumnCount();
    const int fields = DestOptions->GetFieldCount();
    // The grid only grows here, so sample rows already shown stay.
    if (grid.columnCount() < columns + 1)
        StringGrid::SetSize(grid, columns + 1, std::max(grid.rowCount(), 2));
    auto setHeader = [&grid](int column, const QString& text) {
        StringGrid::SetCell(grid, column, 0, text);
        StringGrid::FitColumn(grid, column, text);
    };
    // With equal counts, fields and source columns pair up by position, whatever columns are
    // selected.
    if (fields == columns) {
        for (int c = 0; c < columns; ++c)
            setHeader(c + 1, DestOptions->GetFieldName(c));
        return;
    }
    if (fields == 0 || columns == 0)
        return;
    // Otherwise a field belongs to the column's place among those read. With 4 source columns, of
    // which 1 and 3 are read in that order into 2 fields, grid column 2 gets field 0, grid column
    // 4 gets field 1, and the others are blank.
    for (int i = 0; i < columns; ++i) {
        setHeader(i + 1, QString());
        const int at = ReadPosition(i);
        if (at >= 0)
            setHeader(i + 1, DestOptions->GetFieldName(at));
    }
}

void TGridPreviewController::HideUnselectedColumns()
{
    if (!Grid || !SourceOptions)
        return;
    for (int i = 0; i < SourceOptions->OriginColumnCount(); ++i) {
        if (ReadPosition(i) < 0 && i + 1 < Grid->columnCount())
            Grid->setColumnWidth(i + 1, 0);
    }
}

// Callers check SourceOptions first; it is used here without a test.
int TGridPreviewController::ReadPosition(int column) const
{
    // No column chosen (a session written without its Columns key): the
    // run reads them all, so the preview hides none.
    if (SourceOptions->SelectedColumnCount() == 0)
        return column;
    return SourceOptions->IndexOfSelectedColumn(column);
}
