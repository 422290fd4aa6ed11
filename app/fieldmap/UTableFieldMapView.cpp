#include "app/fieldmap/UTableFieldMapView.h"

#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/wizard/UFieldMapUIPackage.h"
#include "core/UGridDelegates.h"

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
    QString chosen;
    if (!name.isEmpty()) {
        for (const QString& field : GetFieldChoices()) {
            if (field.compare(name, Qt::CaseInsensitive) == 0) {
                chosen = field;
                break;
            }
        }
    }
    SetCellText(row, DestColumn, chosen);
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
