#pragma once

#include "conversion/engine/UBatchOutputer.h"

#include <QColor>
#include <QPointer>
#include <memory>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QTableView;

// The header role under which a grid column that offers a pick list (the
// destination items of the item map) keeps its list, a QStringList.
inline constexpr int GridPickListRole = 0x0101; // Qt::UserRole + 1

// Writes each item's result into the item map's grid: the row whose source
// cell names the item gets its result, rows and destination. The result
// cells are coloured by their text while the outputer is set on the grid.
class TGridBatchOutputer : public TBatchOutputer {
    LVX_CLASS(TGridBatchOutputer)
public:
    // A negative destination column means the grid shows no destination.
    TGridBatchOutputer(int sourceColumn, int statusColumn, int rowsColumn, int destColumn);
    // Takes the colouring off the grid again.
    ~TGridBatchOutputer() override;
    TGridBatchOutputer(const TGridBatchOutputer&) = delete;
    TGridBatchOutputer& operator=(const TGridBatchOutputer&) = delete;

    qint32 CurrentRow = 0;
    const int SourceColumn;
    const int StatusColumn;
    const int RowsColumn;
    const int DestColumn;

    // Not owned. Installs the colouring of the result column.
    void SetGrid(QTableView* grid);
    QTableView* Grid() const { return m_grid; }

    // Finds the item's row: the first whose source cell equals the name,
    // else the first that equals it without regard to case; otherwise the
    // current row stays.
    void AddItem(const QString& sourceItemName) override;
    void SetItemStatus(const QString& result) override;
    void SetItemRows(int rows) override;
    // The cell's text; a pick-list column also gets the name added to its list.
    void SetItemDest(const QString& destItemName) override;
    // Empties the result and rows cells of every row.
    void Start() override;
    void SetItemCount(int) override {}
    void SetTotalRows(int) override {}
    void ShowNotice(const QString&) override {}

    // The text colour of a result cell: "Failed" red, "Partly" purple,
    // "Success" green, anything else olive.
    static QColor ResultColor(const QString& text);

private:
    QAbstractItemModel* Model() const;
    void SetCell(int column, const QVariant& value);
    void RemoveColouring();

    QPointer<QTableView> m_grid;
    std::unique_ptr<QAbstractItemDelegate> m_colouring;
    QPointer<QAbstractItemDelegate> m_previousDelegate;
};
