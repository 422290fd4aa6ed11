/*
 * Finds the map page's controls on a form and makes sure the grid has a standard item model. A
 * grid that lacks one gets its columns, headers, widths and hidden columns from one table.
 */
#include "conversion/wizard/maps/UItemMapUIPackage.h"

#include "conversion/engine/UGridBatchOutputer.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// A row's position in GridColumns is its column number in the model, so the order must match the
// column constants of TItemMapDestColumnView.
struct TGridColumn {
    const char* Header;
    int Width;
    bool Visible;
};

// clmInclude, clmSourceTable, clmDestTable, clmFields, clmResult, clmRows.
const TGridColumn GridColumns[] = {
    {"Include", 45, true}, {"Source Item", 135, true}, {"Destination Item", 135, true},
    {"Fields", 60, true},  {"Result", 58, false},      {"Rows", 56, false},
};

} // namespace

TItemMapUIPackage::TItemMapUIPackage() : ColumnConfig(std::make_unique<TItemMapColumnConfig>()) {}

TItemMapUIPackage::~TItemMapUIPackage() = default;

void TItemMapUIPackage::InitByForm(QWidget* form)
{
    grdTables = FindControl<QTableView>(form, QStringLiteral("grdTables"));
    btnSelectAll = FindControl<QPushButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QPushButton>(form, QStringLiteral("btnSelectNone"));
    // A grid that already has a standard item model keeps it, with its rows and widths.
    if (!qobject_cast<QStandardItemModel*>(grdTables->model()))
        SetUpItemMapGrid(*grdTables);
}

void SetUpItemMapGrid(QTableView& grid)
{
    const int columns = int(std::size(GridColumns));
    // The grid is the model's parent and frees it.
    auto* model = new QStandardItemModel(0, columns, &grid);
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(GridColumns[c].Header));
    model->setHeaderData(2, Qt::Horizontal, QStringList(), GridPickListRole);
    // The model must be set before the widths: until then the header has no sections to resize or
    // hide.
    grid.setModel(model);
    for (int c = 0; c < columns; ++c) {
        grid.setColumnWidth(c, GridColumns[c].Width);
        grid.setColumnHidden(c, !GridColumns[c].Visible);
    }
}
