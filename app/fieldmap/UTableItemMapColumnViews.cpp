/*
 * Three views share one grid of tables, and its cells are the only record of the pairs. The
 * destination choices sit in the header data of their column with ToBeCreated at the end, and
 * pairing, loading and SetRowDest look a name up there before writing it, so a cell has the
 * spelling of the list. Button columns open a table's data, while clicks and picks for the field
 * maps go to the controller through callbacks. The destination view's SetUpColumns must run before
 * the fields view is constructed, because the latter connects to the drop-down delegate installed
 * there.
 */
#include "app/fieldmap/UTableItemMapColumnViews.h"

#include "app/sides/USourceSide.h"
#include "app/sides/UTargetSide.h"
#include "app/sides/UViewDataOpener.h"
#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UBackgroundReads.h"
#include "core/ui/UGridDelegates.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"

#include <QStandardItemModel>
#include <QTableView>

namespace {

using V = TItemMapDestColumnView;
const QString ToBeCreated = TNToNItemMapOptions::ToBeCreated;

// A row or column outside the model gives an invalid index, which reads as empty text.
QString Cell(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

QStandardItemModel& Model(const QTableView* grid)
{
    return *qobject_cast<QStandardItemModel*>(grid->model());
}

// A "..." column whose clicks run the action with the row.
void SetButtonColumn(QTableView& grid, int column, std::function<void(int)> action)
{
    // A view does not take ownership of its delegates, so the grid is made the parent to keep this
    // one alive and delete it in the end.
    auto* buttons = new TButtonDelegate(&grid);
    grid.setItemDelegateForColumn(column, buttons);
    QObject::connect(buttons, &TButtonDelegate::Clicked, &grid,
                     [action = std::move(action)](const QModelIndex& index) { action(index.row()); });
}

} // namespace

TTableItemMapSourceColumnView::TTableItemMapSourceColumnView(TItemMapUIPackage& package,
                                                             std::function<QString()> sourceSchema)
    : TItemMapSourceColumnView(package), m_sourceSchema(std::move(sourceSchema))
{
}

void TTableItemMapSourceColumnView::SetUpColumns()
{
    // The SQL is built at the click, from the schema and the table name in force at that moment.
    SetButtonColumn(*Grid, V::SourceItemColumn, [this](int row) { OpenViewData(SourceDBSide(), SelectSql(row)); });
    HideSelection();
}

QString TTableItemMapSourceColumnView::SelectSql(int row) const
{
    return SourceDBSide().GetDictionary()->GetSelectAllSql(m_sourceSchema(), GetItemName(row));
}

// The table creator is chosen by the target's database type, so the target side must be known when
// the view is made. AutoMapDestTables uses it to clean names.
TTableItemMapDestColumnView::TTableItemMapDestColumnView(TItemMapUIPackage& package,
                                                         std::function<QString()> destSchema)
    : TItemMapDestColumnView(package), m_destSchema(std::move(destSchema)),
      m_tableCreator(TDBObjectFactory::CreateTableCreator(TargetDBSide().GetDBType()))
{
}

TTableItemMapDestColumnView::~TTableItemMapDestColumnView() = default;

void TTableItemMapDestColumnView::SetUpColumns()
{
    Grid->setItemDelegateForColumn(DestItemColumn, new TComboDelegate(false, Grid, GridPickListRole));
    SetButtonColumn(*Grid, RowsColumn, [this](int row) { ViewDestData(row); });
    // The schema and the dictionary are fetched before the background read starts, which leaves
    // only the table query to it. The result is captured by reference and used right after, so Run
    // must not return before the read is done.
    const QString schema = m_destSchema();
    TDBDictionary& dictionary = *TargetDBSide().GetDictionary();
    QStringList tables;
    TBackgroundReads::Run([&] { tables = dictionary.GetTables(schema).Items(); });
    SetDestChoices(tables);
    // Comes after the choices are set, as pairing does nothing while the list is empty.
    AutoMapDestTables();
}

void TTableItemMapDestColumnView::SetDestChoices(const QStringList& tables)
{
    // ToBeCreated goes last, and SetRowDest relies on that place. With no tables it is the single
    // choice, so the list is never empty after this call.
    Model(Grid).setHeaderData(DestItemColumn, Qt::Horizontal, QStringList(tables) << ToBeCreated, GridPickListRole);
}

QStringList TTableItemMapDestColumnView::GetDestChoices() const
{
    return Grid->model()->headerData(DestItemColumn, Qt::Horizontal, GridPickListRole).toStringList();
}

// Gives -1 when nothing fits or the match is unclear: with the choices ORDERS and Orders, the name
// orders fits both without regard to case and so finds neither.
int TTableItemMapDestColumnView::FindChoice(const QString& name) const
{
    return IndexOfExactOrOnlyAlike(GetDestChoices(), name);
}

void TTableItemMapDestColumnView::AutoMapDestTables()
{
    if (GetRowCount() == 0 || GetDestChoices().isEmpty())
        return;
    const QStringList choices = GetDestChoices();
    for (int row = 0; row < GetRowCount(); ++row) {
        // Table names are not file names: no path or extension is cut off.
        const QString name = GetSourceItem(row);
        // The source name as it stands wins over its cleaned form, which is tried only when the
        // first search fails. If neither is on offer, the row becomes ToBeCreated.
        int found = FindChoice(name);
        if (found < 0)
            found = FindChoice(m_tableCreator->CleanTableName(name));
        // Pairing checks the row again, even one the user had unchecked.
        Model(Grid).item(row, IncludeColumn)->setCheckState(Qt::Checked);
        Model(Grid).item(row, DestItemColumn)->setText(found >= 0 ? choices[found] : ToBeCreated);
    }
}

void TTableItemMapDestColumnView::SetRowDest(int row, const QString& name)
{
    int found = FindChoice(name);
    if (found < 0) {
        QStringList choices = GetDestChoices();
        // Inserts just before the last entry to keep ToBeCreated at the end: with A, B,
        // ToBeCreated the index is 3 - 1 = 2, giving A, B, the new name, ToBeCreated. The lower
        // bound of 0 covers an empty list.
        choices.insert(std::max(int(choices.size()) - 1, 0), name);
        Model(Grid).setHeaderData(DestItemColumn, Qt::Horizontal, choices, GridPickListRole);
        found = FindChoice(name);
    }
    Model(Grid).item(row, DestItemColumn)->setText(GetDestChoices()[found]);
}

QString TTableItemMapDestColumnView::GetRowDest(int row) const
{
    return Cell(Grid, row, DestItemColumn);
}

void TTableItemMapDestColumnView::LoadItems(const TItemMapItems& items)
{
    QStringList sources;
    for (const TItemMapItem& item : items)
        sources << item.SourceItem;
    for (int row = 0; row < GetRowCount(); ++row) {
        const QString source = GetSourceItem(row);
        // Stored pairs are found by source name, since the grid may list other tables, or in
        // another order, than when the session was saved.
        const int at = IndexOfExactOrOnlyAlike(sources, source);
        QStandardItem* include = Model(Grid).item(row, IncludeColumn);
        // A table the session does not know is unchecked, but its destination cell keeps what
        // pairing put there.
        if (at < 0) {
            include->setCheckState(Qt::Unchecked);
            continue;
        }
        const TItemMapItem& item = items[at];
        include->setCheckState(item.Selected ? Qt::Checked : Qt::Unchecked);
        QString name = item.DestItem;
        // A table that was to be created may exist by now. A stored pair of ORDERS and ToBeCreated
        // shows the target table ORDERS if that is on offer, so the load reuses it.
        if (name == ToBeCreated && FindChoice(source) >= 0)
            name = source;
        const int found = FindChoice(name);
        // A stored table no longer on offer turns into ToBeCreated.
        Model(Grid).item(row, DestItemColumn)->setText(found >= 0 ? GetDestChoices()[found] : ToBeCreated);
    }
}

// Replaces the whole list with one entry per row. Unchecked rows are saved too, so their
// destination is still there after a reload.
void TTableItemMapDestColumnView::SaveItems(TItemMapItems& items) const
{
    items.clear();
    for (int row = 0; row < GetRowCount(); ++row)
        items.push_back({IsRowIncluded(row), GetSourceItem(row), GetRowDest(row)});
}

QString TTableItemMapDestColumnView::DestSelectSql(int row) const
{
    return TargetDBSide().GetDictionary()->GetSelectAllSql(m_destSchema(), GetRowDest(row));
}

void TTableItemMapDestColumnView::ViewDestData(int row)
{
    const QString dest = GetRowDest(row);
    // Neither value names an existing table, so there is nothing to query.
    if (dest.isEmpty() || dest == ToBeCreated)
        return;
    OpenViewData(TargetDBSide(), DestSelectSql(row));
}

bool TTableItemMapDestColumnView::Validate()
{
    bool anyIncluded = false;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!IsRowIncluded(row))
            continue;
        anyIncluded = true;
        // ToBeCreated is a valid destination here; only an empty cell stops the run. Unchecked
        // rows are passed over, and the number shown counts from 1.
        if (GetRowDest(row).isEmpty()) {
            ShowMessage(QStringLiteral("please config dest table #") + QString::number(row + 1));
            Grid->setFocus();
            Grid->selectRow(row);
            Grid->scrollTo(Grid->model()->index(row, DestItemColumn));
            return false;
        }
    }
    // Tested after the loop, because only then is it known that no row is checked.
    if (!anyIncluded) {
        ShowMessage(QStringLiteral("please select tables"));
        return false;
    }
    return true;
}

TItemMapFiledsConfigColumnView::TItemMapFiledsConfigColumnView(TItemMapUIPackage& package) : Grid(package.grdTables)
{
    SetControlEvent(Grid, QStringLiteral("OnClick"), [this](QObject*) {
        const QModelIndex index = Grid->currentIndex();
        if (index.isValid() && index.column() == V::FieldsColumn)
            FieldsCellClicked(index.row());
    });
    // Only a person's choice commits the list: the program's own pairing
    // sets the cells directly.
    if (auto* picker = qobject_cast<TComboDelegate*>(Grid->itemDelegateForColumn(V::DestItemColumn))) {
        QObject::connect(picker, &TComboDelegate::Committed, Grid, [this](const QModelIndex& index) {
            if (!EventsDisabled && OnDestPicked)
                OnDestPicked(index.row());
        });
    }
}

int TItemMapFiledsConfigColumnView::GetRowCount() const
{
    return Grid->model()->rowCount();
}

bool TItemMapFiledsConfigColumnView::IsRowIncluded(int row) const
{
    // A missing check state reads as 0, which is unchecked, and a partly checked box does not
    // count as included either.
    return Grid->model()->index(row, V::IncludeColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString TItemMapFiledsConfigColumnView::GetSourceName(int row) const
{
    return Cell(Grid, row, V::SourceItemColumn);
}

QString TItemMapFiledsConfigColumnView::GetDestName(int row) const
{
    return Cell(Grid, row, V::DestItemColumn);
}

// This is the row of the current cell, which need not be a highlighted one; -1 means the grid has
// no current cell.
int TItemMapFiledsConfigColumnView::GetSelectedRow() const
{
    return Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
}

void TItemMapFiledsConfigColumnView::FocusRow(int row)
{
    Grid->setFocus();
    Grid->setCurrentIndex(Grid->model()->index(row, V::SourceItemColumn));
    Grid->selectRow(row);
    Grid->scrollTo(Grid->model()->index(row, V::SourceItemColumn));
}

void TItemMapFiledsConfigColumnView::FieldsCellClicked(int row)
{
    // Only ToBeCreated is turned away with a message; a row with an empty destination goes on to
    // the handler.
    if (GetDestName(row) == ToBeCreated) {
        ShowMessage(QStringLiteral("You need choice a destination item before config fields."));
        return;
    }
    // The handler receives the grid but no row, and the controller asks GetSelectedRow for it, so
    // the clicked row must be current before the call.
    Grid->setCurrentIndex(Grid->model()->index(row, V::FieldsColumn));
    if (OnFieldConfig)
        OnFieldConfig(Grid);
}
