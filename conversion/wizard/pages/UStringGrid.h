#pragma once

#include <QString>

class QTableWidget;

// The preview and source-data grids are string grids: a QTableWidget whose
// row 0 holds the column titles and column 0 the row numbers, both fixed
// (greyed, not selectable), with cells addressed as (column, row) and
// Qt's own headers hidden.
namespace StringGrid {

// Gives the grid its string-grid look (cells 64 wide and a line of text
// high); the table keeps its size.
void SetUp(QTableWidget& grid);
// Grows or shrinks the grid; new fixed cells get the fixed look.
void SetSize(QTableWidget& grid, int columns, int rows);
QString Cell(const QTableWidget& grid, int column, int row);
void SetCell(QTableWidget& grid, int column, int row, const QString& text);
// The width a text of the grid takes: the grid font's size times the
// text's length, or the text's own width where that is more (wide letters).
int TextWidth(const QTableWidget& grid, const QString& text);
// For an existing column only: a width of at most 200 that is smaller than
// the text's width (TextWidth) becomes that; a width above 200 becomes 200.
void FitColumn(QTableWidget& grid, int column, const QString& text);

} // namespace StringGrid
