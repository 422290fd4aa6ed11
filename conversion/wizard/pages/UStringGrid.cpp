#include "conversion/wizard/pages/UStringGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int MaxFitWidth = 200;
// The room a cell leaves around its text.
constexpr int TextPadding = 8;

bool IsFixed(int column, int row)
{
    return column == 0 || row == 0;
}

QTableWidgetItem* NewItem(const QTableWidget& grid, int column, int row)
{
    auto* item = new QTableWidgetItem;
    if (IsFixed(column, row)) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(grid.palette().button());
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return item;
}

int FontSize(const QTableWidget& grid)
{
    const int points = grid.font().pointSize();
    return points > 0 ? points : grid.fontInfo().pixelSize();
}

} // namespace

namespace StringGrid {

void SetUp(QTableWidget& grid)
{
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A string grid's default cells: 64 wide, a line of text high.
    grid.horizontalHeader()->setDefaultSectionSize(64);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 8);
}

void SetSize(QTableWidget& grid, int columns, int rows)
{
    grid.setColumnCount(columns);
    grid.setRowCount(rows);
}

QString Cell(const QTableWidget& grid, int column, int row)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

void SetCell(QTableWidget& grid, int column, int row, const QString& text)
{
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = NewItem(grid, column, row);
        grid.setItem(row, column, item);
    }
    item->setText(text);
}

int TextWidth(const QTableWidget& grid, const QString& text)
{
    return std::max(FontSize(grid) * int(text.size()), grid.fontMetrics().horizontalAdvance(text) + TextPadding);
}

void FitColumn(QTableWidget& grid, int column, const QString& text)
{
    if (column < 0 || column >= grid.columnCount())
        return;
    const int width = grid.columnWidth(column);
    const int wanted = TextWidth(grid, text);
    if (width <= MaxFitWidth && width < wanted)
        grid.setColumnWidth(column, wanted);
    else if (width > MaxFitWidth)
        grid.setColumnWidth(column, MaxFitWidth);
}

} // namespace StringGrid
