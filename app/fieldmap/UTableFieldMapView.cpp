#include "app/fieldmap/UTableFieldMapView.h"

#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UGridDelegates.h"

#include <QStandardItemModel>
#include <QTableView>

TTableFieldMapView::TTableFieldMapView(TFieldMapUIPackage& package) : TFieldMapView(package)
{
    SetControlEvent(Grid, QStringLiteral("OnClick"), [this](QObject*) {
        const QModelIndex index = Grid->currentIndex();
        if (index.isValid() && index.column() == IncludeColumn && OnIncludeClick)
            OnIncludeClick(index.row());
    });
    if (auto* picker = qobject_cast<TComboDelegate*>(Grid->itemDelegateForColumn(DestColumn))) {
        QObject::connect(picker, &TComboDelegate::Committed, Grid, [this](const QModelIndex& index) {
            if (!EventsDisabled && OnFieldPicked)
                OnFieldPicked(index.row());
        });
    }
    QObject::connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, Grid,
                     [this](const QModelIndex& current) {
                         if (!EventsDisabled && current.isValid() && OnSelectCell)
                             OnSelectCell(current.row());
                     });
}

QString TTableFieldMapView::GetDestField(int row) const
{
    return CellText(row, DestColumn);
}

void TTableFieldMapView::SetDestField(int row, const QString& name)
{
    // A table may have fields that differ only in case (ID and id): the
    // field of that very name before the one equal without regard to case;
    // a name both equal so (Id) is neither, and its row is left unmapped.
    const QStringList fields = GetFieldChoices();
    const int at = name.isEmpty() ? -1 : IndexOfExactOrOnlyAlike(fields, name);
    SetCellText(row, DestColumn, at < 0 ? QString() : fields[at]);
}

void TTableFieldMapView::SetFieldChoices(const QStringList& fields)
{
    Model().setHeaderData(DestColumn, Qt::Horizontal, fields, GridPickListRole);
}

QStringList TTableFieldMapView::GetFieldChoices() const
{
    return Model().headerData(DestColumn, Qt::Horizontal, GridPickListRole).toStringList();
}

QString TTableFieldMapView::GetPickedField() const
{
    const int row = GetSelectedRow();
    return row < 0 ? QString() : GetDestField(row);
}
