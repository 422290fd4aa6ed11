#pragma once

#include "app/datagrid/UDataSetModel.h"

#include <QHash>
#include <QPointer>
#include <QTableView>

#include <memory>

class TPanDBGrid;
class TUniDataSet;

// The selection of a TPanDBGrid that its Copy takes: a column (mode 1, by
// a click on its title), a row (mode 2, a click on its record number), a
// cell (mode 3) or everything (mode 4, the top-left corner); none (0)
// before the first click.
class TDBGridSelectOptions {
public:
    enum { smNone, smColumn, smRow, smCell, smAll };

    void SetGrid(TPanDBGrid* grid) { m_grid = grid; }
    // Every column back to the window colour.
    void ResetColors();
    void SelectColumn(int column);
    void SelectRow(int recNo);
    // `row` is the record number - 1.
    void SelectCell(int column, int row);
    // Nothing when everything is selected already.
    void SelectAll();
    // No selection, as before the first click (the grid shows another result).
    void Clear();
    // The selection to the clipboard as text; nothing before a selection
    // or on an empty result:
    //   column: its label, then its value of every record, each + CR LF
    //   row:    the current record's values joined by TAB
    //   cell:   the current record's value of the column
    //   all:    the labels joined by TAB + CR LF, then each record's
    //           values joined by TAB + CR LF
    // The whole result is read first for a column and for everything.
    void CopySelection();

    int SelectMode = smNone;
    int SelectedColumn = -1;
    // The record number for a row, the record number - 1 for a cell.
    int SelectedRow = -1;

private:
    QString RecordText(int row) const;
    QString LabelsText() const;

    TPanDBGrid* m_grid = nullptr; // not owned: the grid owns this
};

// The result grid of the data windows: the records of a data set with
// their numbers in the indicator column (which grows for longer numbers,
// never shrinks), selection by column, row, cell or everything with the
// mouse, and copying the selection as text. It never opens or closes the
// data set.
class TPanDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TPanDBGrid(QWidget* parent = nullptr);
    ~TPanDBGrid() override;

    // The model of the data set shown, owned by the grid.
    TDataSetModel* DataModel() const { return m_model; }
    // The data set shown (not owned); none shows nothing. The selection and
    // its colours belong to the result shown before and go with it.
    void SetDataSet(TUniDataSet* dataSet);
    TDBGridSelectOptions& SelectOptions() { return *m_selectOptions; }

    // The indicator column's width: 30 at first, then what the widest
    // record number drawn needs (digits x font size + 11).
    int IndicatorWidth() const { return m_indicatorWidth; }
    // The record number drawn last.
    int DrawnRecNo() const { return m_drawnRecNo; }
    // The current record's number; 0 without one.
    int CurrentRecNo() const;

    void CopySelection();
    // A column's colour: the window colour, or blue while selected.
    QColor ColumnColor(int column) const;
    void SetColumnColor(int column, const QColor& colour);
    // Whole rows are selected (the row selection's mode).
    bool RowSelect() const;
    void SetRowSelect(bool rowSelect);
    // Marks the column's cells selected; the current record stays.
    void SelectColumnCells(int column);
    // Cuts every column wider than `width` pixels to that width.
    void LimitColumnWidths(int width);

    // The mouse's ways into the selection; each only while a data set is open.
    void TitleClick(int column);
    void CellClick(const QModelIndex& index);
    void FixedCellClick();
    void IndicatorClick(int row);
    // The header tells each record number it draws.
    void RecordDrawn(int recNo);

signals:
    // A data cell was clicked (after the selection took it).
    void CellClicked(const QModelIndex& index);

private:
    bool DataSetActive() const;

    QPointer<TDataSetModel> m_model;
    std::unique_ptr<TDBGridSelectOptions> m_selectOptions;
    QHash<int, QColor> m_columnColours;
    int m_indicatorWidth = 30;
    int m_drawnRecNo = 0;
};
