/*
 * Shows a batch run in a table by writing through the view's model. AddItem picks the current row,
 * and the status, rows and destination that follow go to that row, so it has to be called before
 * them for each item. Start blanks the result cells of an earlier run. Separately, a delegate on
 * the status column colours each cell from its text when it is painted, so the model holds no
 * colour.
 */
#include "conversion/engine/UGridBatchOutputer.h"

#include <QStyledItemDelegate>
#include <QTableView>

// The header spells the role as a plain number; the build stops here if it ever differs from Qt's
// value.
static_assert(GridPickListRole == Qt::UserRole + 1);

namespace {

// Paints the result column's text in the colour of its result.
class TResultColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, palette included, so the colours must be
        // set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor colour = TGridBatchOutputer::ResultColor(index.data(Qt::DisplayRole).toString());
        option->palette.setColor(QPalette::Text, colour);
        // Without this a selected row would lose its result colour.
        option->palette.setColor(QPalette::HighlightedText, colour);
    }
};

} // namespace

TGridBatchOutputer::TGridBatchOutputer(int sourceColumn, int statusColumn, int rowsColumn, int destColumn)
    : SourceColumn(sourceColumn), StatusColumn(statusColumn), RowsColumn(rowsColumn), DestColumn(destColumn)
{
}

TGridBatchOutputer::~TGridBatchOutputer()
{
    // A view does not own its delegates, so this one has to leave the grid before it is destroyed
    // with the outputer.
    RemoveColouring();
}

QColor TGridBatchOutputer::ResultColor(const QString& text)
{
    if (text == u"Failed")
        return QColor(255, 0, 0);
    if (text == u"Partly")
        return QColor(128, 0, 128);
    if (text == u"Success")
        return QColor(0, 128, 0);
    return QColor(128, 128, 0);
}

void TGridBatchOutputer::SetGrid(QTableView* grid)
{
    // Must run while m_grid still names the old grid. It also matters when the same grid is set
    // twice: otherwise our own delegate would be remembered as the previous one.
    RemoveColouring();
    m_grid = grid;
    if (!grid)
        return;
    m_previousDelegate = grid->itemDelegateForColumn(StatusColumn);
    m_colouring = std::make_unique<TResultColourDelegate>();
    grid->setItemDelegateForColumn(StatusColumn, m_colouring.get());
}

void TGridBatchOutputer::RemoveColouring()
{
    // Puts the earlier delegate back only if ours is still installed; one set by someone else
    // meanwhile stays. A null previous delegate returns the column to the view's default.
    if (m_grid && m_colouring && m_grid->itemDelegateForColumn(StatusColumn) == m_colouring.get())
        m_grid->setItemDelegateForColumn(StatusColumn, m_previousDelegate);
    m_colouring.reset();
    m_previousDelegate = nullptr;
}

QAbstractItemModel* TGridBatchOutputer::Model() const
{
    return m_grid ? m_grid->model() : nullptr;
}

void TGridBatchOutputer::SetCell(int column, const QVariant& value)
{
    QAbstractItemModel* model = Model();
    // Covers an absent grid, a row that no longer exists and a column the grid lacks, given as a
    // negative number: the value is then dropped silently.
    if (!model || CurrentRow < 0 || CurrentRow >= model->rowCount() || column < 0 || column >= model->columnCount())
        return;
    model->setData(model->index(CurrentRow, column), value, Qt::EditRole);
}

void TGridBatchOutputer::AddItem(const QString& sourceItemName)
{
    CurrentItem = sourceItemName;
    QAbstractItemModel* model = Model();
    if (!model)
        return;
    const int rows = model->rowCount();
    // The exact pass covers all rows before the loose one starts: with rows "ORDERS" and "orders",
    // the name "orders" finds the second row, not the first.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int row = 0; row < rows; ++row) {
            const QString text = model->index(row, SourceColumn).data(Qt::DisplayRole).toString();
            if (text.compare(sourceItemName, cs) == 0) {
                CurrentRow = row;
                return;
            }
        }
    }
}

void TGridBatchOutputer::SetItemStatus(const QString& result)
{
    SetCell(StatusColumn, result);
}

void TGridBatchOutputer::SetItemRows(int rows)
{
    SetCell(RowsColumn, QString::number(rows));
}

void TGridBatchOutputer::SetItemDest(const QString& destItemName)
{
    QAbstractItemModel* model = Model();
    if (DestColumn < 0 || !model)
        return;
    const QVariant pickList = model->headerData(DestColumn, Qt::Horizontal, GridPickListRole);
    // A column without a list is left without one; only its cell is set.
    if (pickList.canConvert<QStringList>() && pickList.isValid()) {
        QStringList items = pickList.toStringList();
        // The comparison is case-sensitive, so "Orders" is added beside an existing "orders".
        if (!items.contains(destItemName)) {
            items << destItemName;
            model->setHeaderData(DestColumn, Qt::Horizontal, items, GridPickListRole);
        }
    }
    SetCell(DestColumn, destItemName);
}

void TGridBatchOutputer::Start()
{
    QAbstractItemModel* model = Model();
    if (!model)
        return;
    // Writes to the model directly, since SetCell reaches only the current row. Destination cells
    // and CurrentRow keep their values.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column : {StatusColumn, RowsColumn}) {
            if (column >= 0 && column < model->columnCount())
                model->setData(model->index(row, column), QString(), Qt::EditRole);
        }
    }
}
