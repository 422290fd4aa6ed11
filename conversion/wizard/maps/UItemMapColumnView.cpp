/*
 * Holds two views over one item-map grid: the source view creates the rows and owns their check
 * boxes, and the destination view reads the same rows and hides columns it does not need. Neither
 * keeps a copy of the data; the grid's model is the shared state, so a change made through one
 * view is seen by the other at once. Rows have to come from NewRow, since the checking code uses
 * their items without testing for null.
 */
#include "conversion/wizard/maps/UItemMapColumnView.h"

#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UGridDelegates.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <cmath>
#include <vector>

namespace {

constexpr int IncludeColumn = TItemMapDestColumnView::IncludeColumn;
constexpr int SourceItemColumn = TItemMapDestColumnView::SourceItemColumn;

QString CellText(const QTableView* grid, int row, int column)
{
    // Read through the general model interface, where a cell that does not exist gives empty text.
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

bool IsChecked(const QTableView* grid, int row)
{
    return grid->model()->index(row, IncludeColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// A grid row: a checked Include box, the source name shown but not typed
// over, an editable destination and read-only result cells.
QList<QStandardItem*> NewRow(const QString& sourceName, int columns)
{
    QList<QStandardItem*> row;
    for (int c = 0; c < columns; ++c) {
        auto* item = new QStandardItem();
        // Only the destination can be typed into; the Include box still reacts to clicks.
        item->setEditable(c == TItemMapDestColumnView::DestItemColumn);
        row << item;
    }
    row[IncludeColumn]->setCheckable(true);
    row[IncludeColumn]->setCheckState(Qt::Checked);
    row[SourceItemColumn]->setText(sourceName);
    // The "Fields" column is an image: a click into it configures the row's fields.
    row[TItemMapDestColumnView::FieldsColumn]->setIcon(
        QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    return row;
}

} // namespace

TItemMapSourceColumnView::TItemMapSourceColumnView(TItemMapUIPackage& package)
    : Grid(package.grdTables), SelectAllButton(package.btnSelectAll), SelectNoneButton(package.btnSelectNone)
{
    SetControlEvent(SelectAllButton, QStringLiteral("OnClick"), [this](QObject*) { CheckAll(true); });
    SetControlEvent(SelectNoneButton, QStringLiteral("OnClick"), [this](QObject*) { CheckAll(false); });
}

QStandardItemModel& TItemMapSourceColumnView::Model() const
{
    // Both filling and checking rows need the item interface, so a grid with another kind of model
    // raises an error here.
    auto* model = qobject_cast<QStandardItemModel*>(Grid->model());
    if (!model)
        TRttiUtil::RaiseInvalidCast();
    return *model;
}

QString TItemMapSourceColumnView::GetItemName(int row) const
{
    return CellText(Grid, row, SourceItemColumn);
}

void TItemMapSourceColumnView::SetItems(const TStringList& names)
{
    QStandardItemModel& model = Model();
    // Removes the rows but keeps the columns and their headers, which clear() would drop;
    // columnCount() below relies on that.
    model.setRowCount(0);
    for (const QString& name : names)
        model.appendRow(NewRow(name, model.columnCount()));
}

void TItemMapSourceColumnView::SetCheckedItems(const TStringList& names)
{
    QStandardItemModel& model = Model();
    // With no rows yet, the names themselves become the rows, all of them checked.
    if (model.rowCount() == 0) {
        SetItems(names);
        return;
    }
    // Each name checks the row of exactly its name, else the only one equal
    // without regard to case: "T" and "t" are two tables.
    QStringList items;
    // Filled in row order, so an index found in this list is also the grid's row.
    for (int row = 0; row < model.rowCount(); ++row)
        items << GetItemName(row);
    // Matches are collected first and applied in one pass, so rows that no name matches get
    // unchecked. With rows "T", "t" and "Orders", the names "t" and "ORDERS" check rows 1 and 2
    // and uncheck row 0. A name without a match is skipped.
    std::vector<bool> listed(items.size(), false);
    for (const QString& name : names.Items()) {
        if (const int row = IndexOfExactOrOnlyAlike(items, name); row >= 0)
            listed[row] = true;
    }
    for (int row = 0; row < model.rowCount(); ++row)
        model.item(row, IncludeColumn)->setCheckState(listed[row] ? Qt::Checked : Qt::Unchecked);
}

TStringList TItemMapSourceColumnView::GetCheckedItems() const
{
    // Names come in grid order, whatever order they were checked in.
    TStringList names;
    for (int row = 0; row < Grid->model()->rowCount(); ++row) {
        if (IsChecked(Grid, row))
            names.Add(GetItemName(row));
    }
    return names;
}

void TItemMapSourceColumnView::CheckAll(bool checked)
{
    QStandardItemModel& model = Model();
    for (int row = 0; row < model.rowCount(); ++row)
        model.item(row, IncludeColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TItemMapSourceColumnView::HideSelection()
{
    // Only the controls go away: the check states stay in the model and still decide what
    // GetCheckedItems returns.
    Grid->setColumnHidden(IncludeColumn, true);
    SelectAllButton->hide();
    SelectNoneButton->hide();
}

bool TItemMapSourceColumnView::Validate()
{
    // At least one checked row is enough; destinations are not looked at here.
    if (!GetCheckedItems().IsEmpty())
        return true;
    ShowMessage(QStringLiteral("please select items"));
    Grid->setFocus();
    return false;
}

TItemMapDestColumnView::TItemMapDestColumnView(TItemMapUIPackage& package) : Grid(package.grdTables) {}

int TItemMapDestColumnView::GetRowCount() const
{
    return Grid->model()->rowCount();
}

bool TItemMapDestColumnView::IsRowIncluded(int row) const
{
    return IsChecked(Grid, row);
}

QString TItemMapDestColumnView::GetSourceItem(int row) const
{
    return CellText(Grid, row, SourceItemColumn);
}

void TItemMapDestColumnView::HideDestItemColumn()
{
    HideColumnSharingWidth(DestItemColumn, SourceItemColumn, FieldsColumn);
}

void TItemMapDestColumnView::HideFieldsColumn()
{
    HideColumnSharingWidth(FieldsColumn, SourceItemColumn, ResultColumn);
}

// Hides a column and adds half its width to each of two others, so the total stays the same to
// within a pixel. It has no guard against a second call, which would add the halves again.
void TItemMapDestColumnView::HideColumnSharingWidth(int hidden, int first, int second)
{
    // Taken before hiding. A width of 100 gives 50 to each column, and 109 gives 54, since a tie
    // rounds to the even number by default.
    const int half = int(std::nearbyint(HiddenAwareColumnWidth(*Grid, hidden) / 2.0));
    Grid->setColumnHidden(hidden, true);
    for (int column : {first, second})
        Grid->setColumnWidth(column, HiddenAwareColumnWidth(*Grid, column) + half);
}
