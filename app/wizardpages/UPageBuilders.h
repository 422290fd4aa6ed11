#pragma once

class QComboBox;
class QTableWidget;
class QWidget;

// Controls the database wizard pages build alike.

// A drop-down list that keeps its width however long its entries are: room
// for the number of characters.
QComboBox* NewChoiceBox(int characters = 12);
// The string grid of a source's first rows ("grdData").
QTableWidget* NewDataGrid();
// A grid of tables: a check box column "Include" when asked for, then the
// column "Table" (240 wide); the rows are whole-row selections.
QTableWidget* NewTableListGrid(bool withInclude);
