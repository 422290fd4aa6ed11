/*
 * Keeps the field map in the cells of a standard item model and reads and writes it row by row;
 * the destination field goes through the subclass's GetDestField and SetDestField. The controller
 * sets the row count first and then fills the cells, because writes to a missing row are dropped.
 * Validate reads the same cells back before the map is used. Hiding the NULLIF or format column
 * shares its width between the source and destination columns, so the grid stays about as wide as
 * it was.
 */
#include "conversion/wizard/maps/UFieldMapView.h"

#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "core/ui/UGridDelegates.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

namespace {

QList<QStandardItem*> NewRow(int columns)
{
    QList<QStandardItem*> row;
    for (int c = 0; c < columns; ++c)
        row << new QStandardItem();
    row[TFieldMapView::IncludeColumn]->setCheckable(true);
    // This stops text editing only; the check box can still be clicked.
    row[TFieldMapView::IncludeColumn]->setEditable(false);
    row[TFieldMapView::SourceColumn]->setEditable(false);
    return row;
}

bool NullIfShownByFactory()
{
    // Without a part factory the column is shown.
    return !PartFactory() || PartFactory()->ShowNullIfColumn();
}

} // namespace

// The controls are copied from the package, so its InitByForm has to run before the view is made.
TFieldMapView::TFieldMapView(TFieldMapUIPackage& package)
    : Grid(package.grdFields), SelectAllButton(package.btnSelectAll), SelectNoneButton(package.btnSelectNone)
{
    SetControlEvent(SelectAllButton, QStringLiteral("OnClick"), [this](QObject* sender) {
        CheckAll(true);
        // Reported once, after all rows have changed, not once per row.
        DoChange(sender);
    });
    SetControlEvent(SelectNoneButton, QStringLiteral("OnClick"), [this](QObject* sender) {
        CheckAll(false);
        DoChange(sender);
    });
    // A page may hide the column itself (Map Fields does).
    m_nullIfShown = !Grid->isColumnHidden(NullIfColumn);
    // A column the page has already hidden is left alone, so its width is not shared out here.
    if (m_nullIfShown && !NullIfShownByFactory())
        HideNullIfColumn();
}

QStandardItemModel& TFieldMapView::Model() const
{
    auto* model = qobject_cast<QStandardItemModel*>(Grid->model());
    if (!model)
        TRttiUtil::RaiseInvalidCast();
    return *model;
}

QString TFieldMapView::CellText(int row, int column) const
{
    const QStandardItem* item = Model().item(row, column);
    // A row or cell that does not exist reads as empty text, just as an absent check box counts as
    // not included.
    return item ? item->text() : QString();
}

void TFieldMapView::SetCellText(int row, int column, const QString& text)
{
    if (QStandardItem* item = Model().item(row, column))
        item->setText(text);
}

bool TFieldMapView::IsRowIncluded(int row) const
{
    const QStandardItem* item = Model().item(row, IncludeColumn);
    return item && item->checkState() == Qt::Checked;
}

void TFieldMapView::SetRowIncluded(int row, bool included)
{
    if (QStandardItem* item = Model().item(row, IncludeColumn))
        item->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

QString TFieldMapView::GetRowSourceField(int row) const
{
    return CellText(row, SourceColumn);
}

void TFieldMapView::SetRowSourceField(int row, const QString& name)
{
    SetCellText(row, SourceColumn, name);
}

QString TFieldMapView::GetRowFormat(int row) const
{
    return CellText(row, FormatColumn);
}

void TFieldMapView::SetRowFormat(int row, const QString& format)
{
    SetCellText(row, FormatColumn, format);
}

QString TFieldMapView::GetRowNullIf(int row) const
{
    return CellText(row, NullIfColumn);
}

void TFieldMapView::SetRowNullIf(int row, const QString& text)
{
    SetCellText(row, NullIfColumn, text);
}

void TFieldMapView::ClearRowMapping(int row)
{
    SetDestField(row, QString());
    SetRowFormat(row, QString());
    SetRowNullIf(row, QString());
}

void TFieldMapView::MapRowToField(int row, const QString& name)
{
    SetDestField(row, name);
    // While the column is hidden its text is left alone, so no unseen "NULL" gets into the saved
    // fields.
    if (m_nullIfShown)
        SetRowNullIf(row, QStringLiteral("NULL"));
}

int TFieldMapView::GetRowCount() const
{
    return Model().rowCount();
}

void TFieldMapView::SetRowCount(int count)
{
    QStandardItemModel& model = Model();
    // Shrinking drops rows from the end and keeps the others with their contents; a negative count
    // empties the grid.
    if (count < model.rowCount())
        model.setRowCount(std::max(count, 0));
    // Rows are appended with their items, since setRowCount would add rows without any, and the
    // setters skip cells that have no item.
    while (model.rowCount() < count)
        model.appendRow(NewRow(model.columnCount()));
}

int TFieldMapView::GetSelectedRow() const
{
    return Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
}

void TFieldMapView::SelectRow(int row)
{
    // The current cell is put in the source column, which this class never hides. Setting it also
    // makes GetSelectedRow return this row.
    const QModelIndex index = Model().index(row, SourceColumn);
    Grid->setCurrentIndex(index);
    Grid->selectRow(row);
    Grid->scrollTo(index);
}

void TFieldMapView::SetFormatChoices(const QStringList& formats)
{
    Model().setHeaderData(FormatColumn, Qt::Horizontal, formats, GridPickListRole);
    if (formats.isEmpty())
        HideFormatColumn();
    else
        ShowFormatColumn();
}

void TFieldMapView::SetRowFormatChoices(int row, const QStringList& formats)
{
    if (QStandardItem* item = Model().item(row, FormatColumn))
        item->setData(formats, GridPickListRole);
}

QStringList TFieldMapView::GetIncludedRows() const
{
    QStringList rows;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (IsRowIncluded(row))
            rows << QString::number(row);
    }
    return rows;
}

// The checks run from coarse to fine and stop at the first failure: something is included, each
// included row has a field, and no field is used twice. The empty check has to come before the
// comparison, or two rows without a field would be reported as duplicates.
bool TFieldMapView::Validate()
{
    const QStringList included = GetIncludedRows();
    if (included.isEmpty()) {
        ShowMessage(QStringLiteral("please select table fields."));
        Grid->setFocus();
        return false;
    }
    for (const QString& entry : included) {
        const int row = entry.toInt();
        if (GetDestField(row).isEmpty()) {
            ShowMessage(QStringLiteral("please config field #") + QString::number(row + 1));
            SelectRow(row);
            return false;
        }
    }
    // Each pair of included rows is compared once, with regard to case, so "Name" and "NAME" count
    // as different fields. If rows 1 and 3 share a field, the message names field #4 and then
    // field #2, and row 3 is selected.
    for (int r = 0; r < included.size(); ++r) {
        for (int s = r + 1; s < included.size(); ++s) {
            const int first = included[r].toInt();
            const int second = included[s].toInt();
            if (GetDestField(first) == GetDestField(second)) {
                ShowMessage(QStringLiteral("field #%1 should not same as field #%2 please change it.")
                                .arg(second + 1)
                                .arg(first + 1));
                SelectRow(second);
                return false;
            }
        }
    }
    return true;
}

void TFieldMapView::CheckAll(bool checked)
{
    for (int row = 0; row < GetRowCount(); ++row)
        SetRowIncluded(row, checked);
}

int TFieldMapView::ColumnWidth(int column) const
{
    // Qt reports a width of 0 for a hidden column, hence the helper.
    return HiddenAwareColumnWidth(*Grid, column);
}

void TFieldMapView::Widen(int column, int by)
{
    Grid->setColumnWidth(column, ColumnWidth(column) + by);
}

void TFieldMapView::HideNullIfColumn()
{
    // Measured before the column is hidden. With the initial widths the half is 26: when the
    // format column shows, the source goes from 79 to 100, the destination from 85 to 106 and the
    // format from 108 to 116.
    const int half = ColumnWidth(NullIfColumn) / 2;
    Grid->setColumnHidden(NullIfColumn, true);
    m_nullIfShown = false;
    Widen(SourceColumn, half);
    Widen(DestColumn, half);
    if (!Grid->isColumnHidden(FormatColumn)) {
        Widen(SourceColumn, -5);
        Widen(DestColumn, -5);
        Widen(FormatColumn, 8);
    }
}

void TFieldMapView::HideFormatColumn()
{
    // A second call must not widen the neighbours again or overwrite the remembered half.
    if (Grid->isColumnHidden(FormatColumn))
        return;
    // Kept so that ShowFormatColumn takes back exactly what was added here. A width of 108 gives
    // 54 to each neighbour; 109 also gives 54, as a tie goes to the even number in the default
    // rounding mode.
    m_formatHalf = int(std::nearbyint(ColumnWidth(FormatColumn) / 2.0));
    Grid->setColumnHidden(FormatColumn, true);
    Widen(SourceColumn, m_formatHalf);
    Widen(DestColumn, m_formatHalf);
}

void TFieldMapView::ShowFormatColumn()
{
    if (!Grid->isColumnHidden(FormatColumn))
        return;
    Grid->setColumnHidden(FormatColumn, false);
    // If the page itself hid the column, the remembered half is still 0 and the neighbours keep
    // their widths.
    Widen(SourceColumn, -m_formatHalf);
    Widen(DestColumn, -m_formatHalf);
    m_formatHalf = 0;
}
