/*
 * A table view over its own TDataSetModel, with record numbers at the left, whole-column marking
 * and copying to the clipboard. Clicks on titles, cells, record numbers and the corner set a mode
 * in TDBGridSelectOptions, which calls back into the grid to change the selection behaviour and
 * the column colours. CopySelection later builds its text from that mode rather than from the
 * view's selection. The delegate paints from the same colour map, so a marked column looks
 * selected even for rows not yet read.
 */
#include "app/datagrid/UPanDBGrid.h"

#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UStatementRun.h"
#include "platform/cli/UniDataSet.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Serves as a mark as well as a colour: the delegate compares a column's colour with it to tell
// that the column is selected.
const QColor SelectedColour(0, 0, 255);

// The record numbers of the indicator column, as wide as the grid says.
class TRecNoHeader : public QHeaderView {
public:
    explicit TRecNoHeader(TPanDBGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The view takes the header's width from this hint when it lays itself out, so a wider
    // IndicatorWidth shows only after the geometries are updated.
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        size.setWidth(m_grid->IndicatorWidth());
        return size;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // Reported while painting, so the column is sized for the record numbers actually seen,
        // not for the whole result.
        m_grid->RecordDrawn(logicalIndex + 1);
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }

private:
    TPanDBGrid* m_grid;
};

// Paints a column in its colour, and writes what the user typed.
class TColumnColourDelegate : public QStyledItemDelegate {
public:
    explicit TColumnColourDelegate(TPanDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // An editor left as it opened is no edit (a NULL stays NULL); a text
    // the user typed is the value, also when it was erased again.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Only a line edit can tell whether the user typed; other editors write their value in the
        // standard way.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Typing sets this flag, while filling the editor by setText clears it. Text typed and
        // then erased thus still reaches the model, as an empty text under TypedRole.
        if (line->isModified())
            model->setData(index, line->text(), TDataSetModel::TypedRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The text turns white along with the blue background so that it stays readable.
        if (m_grid->ColumnColor(index.column()) == SelectedColour) {
            option->backgroundBrush = SelectedColour;
            option->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    TPanDBGrid* m_grid;
};

} // namespace

// The options object needs its grid before any click or SetDataSet can use it. The vertical header
// keeps the view's own connection, which selects the pressed row, so IndicatorClick has only to
// set the mode.
TPanDBGrid::TPanDBGrid(QWidget* parent)
    : QTableView(parent), m_model(new TDataSetModel(this)), m_selectOptions(std::make_unique<TDBGridSelectOptions>())
{
    m_selectOptions->SetGrid(this);
    setModel(m_model);
    setVerticalHeader(new TRecNoHeader(this));
    setItemDelegate(new TColumnColourDelegate(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    // A title click selects the column without moving to another record.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    // This one would extend the column selection while the mouse is dragged over the titles.
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::TitleClick);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::IndicatorClick);
    connect(this, &QTableView::clicked, this, &TPanDBGrid::CellClick);
    // The corner button is found by type, which works because no other button is a child of the
    // grid at this point.
    if (auto* corner = findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, &TPanDBGrid::FixedCellClick);
    // While a statement runs, the rows in sight show as they were (the rows
    // are all of one height).
    connect(&m_model->Runner(), &TStatementRun::RunningChanged, this, [this] {
        // The end of a run needs nothing here, as the model forgets its copy by itself.
        if (!m_model->Runner().Running())
            return;
        // rowAt gives -1 when no row is at the top, which becomes 0. With a viewport 300 high,
        // rows of 20 and row 40 on top, rows 40 to 55 are kept: one more than fits, for a row cut
        // off at the edge.
        const int first = std::max(rowAt(0), 0);
        m_model->KeepShown(first, first + viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1));
    });
}

TPanDBGrid::~TPanDBGrid() = default;

void TPanDBGrid::SetDataSet(TUniDataSet* dataSet)
{
    // Must come before the change of data set, since the colours are reset over the model's
    // present columns. Going from 10 columns to 4 first would leave the colours of columns 4 to 9
    // in the map.
    m_selectOptions->Clear();
    m_model->SetDataSet(dataSet);
}

bool TPanDBGrid::DataSetActive() const
{
    return m_model->DataSet() && m_model->DataSet()->Active();
}

// Counts from 1; 0 means no current record.
int TPanDBGrid::CurrentRecNo() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void TPanDBGrid::RecordDrawn(int recNo)
{
    if (!DataSetActive())
        return;
    m_drawnRecNo = recNo;
    // A font set in pixels has a point size of -1, so its pixel size is used instead.
    const int pointSize = font().pointSize() > 0 ? font().pointSize() : font().pixelSize();
    // One font size a digit plus a margin: record 1000 at size 9 needs 4 * 9 + 11 = 47. The width
    // only grows here, so it does not jump about while scrolling back to smaller numbers.
    const int needed = static_cast<int>(QString::number(recNo).size()) * pointSize + 11;
    if (needed <= m_indicatorWidth)
        return;
    m_indicatorWidth = needed;
    // Drawing is on: the header takes its new width right after.
    QTimer::singleShot(0, this, [this] { updateGeometries(); });
}

QColor TPanDBGrid::ColumnColor(int column) const
{
    return m_columnColours.value(column, palette().color(QPalette::Base));
}

void TPanDBGrid::SetColumnColor(int column, const QColor& colour)
{
    // The map holds only columns that differ from the base colour; the others fall back to the
    // palette in ColumnColor.
    if (colour == palette().color(QPalette::Base))
        m_columnColours.remove(column);
    else
        m_columnColours.insert(column, colour);
    viewport()->update();
}

bool TPanDBGrid::RowSelect() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void TPanDBGrid::SetRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Narrows columns that are too wide and leaves the others as they are.
void TPanDBGrid::LimitColumnWidths(int width)
{
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (columnWidth(column) > width)
            setColumnWidth(column, width);
}

// Goes through the selection model, which leaves the current index, and so the current record,
// where it is. Only rows already shown by the model are selected.
void TPanDBGrid::SelectColumnCells(int column)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    selectionModel()->select(QItemSelection(m_model->index(0, column), m_model->index(rows - 1, column)),
                             QItemSelectionModel::ClearAndSelect);
}

void TPanDBGrid::CopySelection()
{
    m_selectOptions->CopySelection();
}

void TPanDBGrid::TitleClick(int column)
{
    if (DataSetActive())
        m_selectOptions->SelectColumn(column);
}

// The signal goes out even when no data set is open; only the selection mode depends on one.
void TPanDBGrid::CellClick(const QModelIndex& index)
{
    if (DataSetActive() && index.isValid())
        m_selectOptions->SelectCell(index.column(), index.row());
    emit CellClicked(index);
}

void TPanDBGrid::FixedCellClick()
{
    if (DataSetActive())
        m_selectOptions->SelectAll();
}

// The header counts rows from 0, while SelectRow takes a record number, so row 0 becomes record 1.
void TPanDBGrid::IndicatorClick(int row)
{
    if (DataSetActive())
        m_selectOptions->SelectRow(row + 1);
}

void TDBGridSelectOptions::ResetColors()
{
    for (int column = 0; column < m_grid->DataModel()->columnCount(); ++column)
        m_grid->SetColumnColor(column, m_grid->palette().color(QPalette::Base));
}

void TDBGridSelectOptions::SelectColumn(int column)
{
    // The colours of the former mode go first, as a marked column would otherwise stay blue beside
    // the new one.
    ResetColors();
    SelectMode = smColumn;
    SelectedColumn = column;
    // -1 marks the part that the mode does not use.
    SelectedRow = -1;
    // Row selection must be off before the cells are selected, or the view would widen the column
    // to whole rows.
    m_grid->SetRowSelect(false);
    m_grid->SelectColumnCells(column);
    m_grid->SetColumnColor(column, SelectedColour);
}

void TDBGridSelectOptions::SelectRow(int recNo)
{
    ResetColors();
    SelectMode = smRow;
    SelectedColumn = -1;
    SelectedRow = recNo;
    m_grid->SetRowSelect(true);
}

void TDBGridSelectOptions::SelectCell(int column, int row)
{
    ResetColors();
    SelectMode = smCell;
    SelectedColumn = column;
    SelectedRow = row;
    m_grid->SetRowSelect(false);
}

void TDBGridSelectOptions::SelectAll()
{
    // Already marked, so a second click on the corner changes nothing.
    if (SelectMode == smAll)
        return;
    SelectMode = smAll;
    SelectedColumn = -1;
    SelectedRow = -1;
    m_grid->SetRowSelect(false);
    // No reset is needed first, because each column is coloured here.
    for (int column = 0; column < m_grid->DataModel()->columnCount(); ++column)
        m_grid->SetColumnColor(column, SelectedColour);
}

void TDBGridSelectOptions::Clear()
{
    ResetColors();
    SelectMode = smNone;
    SelectedColumn = -1;
    SelectedRow = -1;
    m_grid->SetRowSelect(false);
}

// NULL cells give empty texts, so the tabs still keep the later values in their columns.
QString TDBGridSelectOptions::RecordText(int row) const
{
    const TDataSetModel& model = *m_grid->DataModel();
    QStringList values;
    for (int column = 0; column < model.columnCount(); ++column)
        values << model.CellText(row, column);
    return values.join(u'\t');
}

QString TDBGridSelectOptions::LabelsText() const
{
    const TDataSetModel& model = *m_grid->DataModel();
    QStringList labels;
    for (int column = 0; column < model.columnCount(); ++column)
        labels << model.FieldName(column);
    return labels.join(u'\t');
}

// Column and whole-grid copies read the rest of the result first; after a Stop they hold the rows
// read so far. An exception from that read leaves the clipboard as it was, since the text is set
// last.
void TDBGridSelectOptions::CopySelection()
{
    TDataSetModel& model = *m_grid->DataModel();
    if (SelectMode == smNone || model.rowCount() == 0)
        return;
    // CurrentRecNo counts from 1, so record 5 is row 4; with no current record, 0 - 1 is raised to
    // row 0.
    const int current = qMax(0, m_grid->CurrentRecNo() - 1);
    QString text;
    switch (SelectMode) {
    case smColumn:
        model.FetchAll();
        // The title is the first line and each value ends its own: a field ID holding 1 and NULL
        // gives "ID", "1" and an empty line.
        text = model.FieldName(SelectedColumn) + QStringLiteral("\r\n");
        for (int row = 0; row < model.rowCount(); ++row)
            text += model.CellText(row, SelectedColumn) + QStringLiteral("\r\n");
        break;
    case smRow: text = RecordText(current); break;
    case smCell: text = model.CellText(current, SelectedColumn); break;
    case smAll:
        model.FetchAll();
        // Titles and values are joined by the same tabs in the same column order, so they line up
        // when pasted into a table.
        text = LabelsText() + QStringLiteral("\r\n");
        for (int row = 0; row < model.rowCount(); ++row)
            text += RecordText(row) + QStringLiteral("\r\n");
        break;
    }
    QGuiApplication::clipboard()->setText(text);
}
