#pragma once

// Picks an entry of a grid cell's list as a person does: a click on the
// cell, a double click opens its list, a click on the entry, then Enter.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace grid_cell_picker {

// The list editor open in the grid; one closed before may still await deletion.
inline QComboBox* OpenCellList(QTableView& grid)
{
    for (QComboBox* combo : grid.viewport()->findChildren<QComboBox*>()) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

// The entry is found by its exact text.
inline void PickInCell(QTableView& grid, int row, int column, const QString& entry)
{
    QApplication::setActiveWindow(grid.window());
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QComboBox* combo = OpenCellList(grid);
    ASSERT_TRUE(combo);
    const int at = combo->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(at, 0) << entry.toStdString();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(at, 0)).center());
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace grid_cell_picker
