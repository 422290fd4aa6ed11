/*
 * Finds the field map's grid and buttons on the form and gives a plain grid the model that the
 * field map's view works on. SetUpFieldMapGrid can also be called by a page beforehand, to use its
 * own captions.
 */
#include "conversion/wizard/maps/UFieldMapUIPackage.h"

#include "conversion/engine/UGridBatchOutputer.h"
#include "core/ui/UGridDelegates.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

void TFieldMapUIPackage::InitByForm(QWidget* form)
{
    grdFields = FindControl<QTableView>(form, QStringLiteral("grdFields"));
    btnSelectAll = FindControl<QPushButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QPushButton>(form, QStringLiteral("btnSelectNone"));
    // A grid that already has a standard item model keeps it, along with the captions and rows set
    // up earlier.
    if (!qobject_cast<QStandardItemModel*>(grdFields->model()))
        SetUpFieldMapGrid(*grdFields);
}

void SetUpFieldMapGrid(QTableView& grid, const QString& sourceCaption, const QString& destCaption,
                       const QString& formatCaption)
{
    // clmInclude, clmFileData, clmFieldName, clmDataFormat, clmNullIf.
    const QStringList headers = {QStringLiteral("Include"), sourceCaption, destCaption, formatCaption,
                                 QStringLiteral("NULLIF")};
    // One width per header, in the same order; the loop below reads both by column index.
    const int widths[] = {44, 79, 85, 108, 52};
    // The grid is the parent because setModel does not take ownership; the same holds for the
    // delegates below.
    auto* model = new QStandardItemModel(0, int(headers.size()), &grid);
    model->setHorizontalHeaderLabels(headers);
    model->setHeaderData(2, Qt::Horizontal, QStringList(), GridPickListRole);
    model->setHeaderData(3, Qt::Horizontal, QStringList(), GridPickListRole);
    // The model goes in before the widths, since the header has no sections to size without it.
    grid.setModel(model);
    for (int c = 0; c < int(headers.size()); ++c)
        grid.setColumnWidth(c, widths[c]);
    grid.setItemDelegateForColumn(2, new TComboDelegate(false, &grid, GridPickListRole));
    grid.setItemDelegateForColumn(3, new TComboDelegate(true, &grid, GridPickListRole));
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
}
