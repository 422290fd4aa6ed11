/*
 * Fills the field-map grid for a copy into a table and keeps it in step with both ends. A new
 * source rebuilds the rows and pairs them; a new destination also replaces the offered fields in
 * between, because a row can take only a field that is on offer. Automatic pairs and the user's
 * picks both pass through FieldChanged, so the date format follows the field either way. InitUI
 * has to come before the other grid work, as it makes the view they write to.
 */
#include "app/fieldmap/UTableFieldMapController.h"

#include "app/dest/UTableDestOptions.h"
#include "app/fieldmap/UTableFieldMapView.h"
#include "conversion/session/UDateFormatMatcher.h"
#include "conversion/session/UFieldPairing.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"

#include <QTableView>

void TTableFieldMapController::InitUI(TPartUIPackage* package)
{
    auto* fieldMapPackage = TRttiUtil::CheckedCast<TFieldMapUIPackage>(package);
    auto view = std::make_unique<TTableFieldMapView>(*fieldMapPackage);
    view->OnFieldPicked = [this](int row) { TableFieldPicked(row); };
    view->OnIncludeClick = [this](int) { FieldMapView()->DoChange(FieldMapView()->Grid.data()); };
    view->OnSelectCell = [this](int row) {
        // OnSelectRow is tested when a row is entered, so it may be assigned after InitUI or not
        // at all.
        if (OnSelectRow)
            OnSelectRow(row);
    };
    View = std::move(view);
    FillFormatList();
}

TTableFieldMapView& TTableFieldMapController::TableView() const
{
    return *TRttiUtil::CheckedCast<TTableFieldMapView>(View.get());
}

bool TTableFieldMapController::DoValidate()
{
    return CheckUpdateKey();
}

// Null is accepted: without table options TableFields is empty, AutoMapFields leaves the rows
// alone and CheckUpdateKey passes.
void TTableFieldMapController::SetDestOptions(TDestOptions* destOptions)
{
    DestOptions = destOptions;
    TableDestOptions = destOptions ? TRttiUtil::CheckedCast<TTableDestOptions>(destOptions) : nullptr;
}

QStringList TTableFieldMapController::TableFields() const
{
    // The table's own fields: the field list of an opened session, or of the
    // table chosen before, names only those it writes.
    return TableDestOptions ? TableDestOptions->GetOwnFieldNames() : QStringList();
}

// The rows are rebuilt from the current source columns, not just removed, so any pairs and formats
// set in them are lost.
void TTableFieldMapController::ClearSourceFields()
{
    FillSourceRows();
}

void TTableFieldMapController::ClearDestFields()
{
    TSuspendedControlEvents quiet(TableView());
    TableView().SetFieldChoices(TableFields());
}

void TTableFieldMapController::SourceChanged()
{
    FillSourceRows();
    AutoMapFields();
}

void TTableFieldMapController::DestChanged()
{
    // The rows are emptied before the choices change, so no row keeps a field of the former table;
    // pairing comes last because it needs the new choices.
    FillSourceRows();
    ClearDestFields();
    AutoMapFields();
}

void TTableFieldMapController::FillSourceRows()
{
    TTableFieldMapView& view = TableView();
    TSuspendedControlEvents quiet(view);
    const QStringList names = SourceOptions ? SourceOptions->ColumnNames.Items() : QStringList();
    // Without source options the name list is empty and the grid ends up with no rows.
    view.SetRowCount(int(names.size()));
    for (int row = 0; row < int(names.size()); ++row) {
        view.SetRowIncluded(row, true);
        view.SetRowSourceField(row, names[row]);
        view.SetDestField(row, QString());
        view.SetRowFormat(row, QString());
        view.SetRowNullIf(row, view.IsNullIfShown() ? QStringLiteral("NULL") : QString());
    }
}

void TTableFieldMapController::AutoMapFields()
{
    TTableFieldMapView& view = TableView();
    const QStringList fields = TableFields();
    const int rows = view.GetRowCount();
    // Pairing is all or nothing: with 5 rows and a source of 4 origin columns no row is touched.
    if (fields.isEmpty() || rows == 0 || !SourceOptions || SourceOptions->OriginColumnCount() < rows)
        return;
    // The result holds one index into fields for each row, negative for no partner. With fields
    // NAME and ID, a pairs[0] of 1 gives row 0 the field ID.
    const std::vector<int> pairs = FieldPairing::Pair(SourceOptions->ColumnNames.Items().mid(0, rows), fields);
    TSuspendedControlEvents quiet(view);
    for (int row = 0; row < rows; ++row) {
        // Cleared before the test below, so a row that finds no partner does not keep an earlier
        // one.
        view.ClearRowMapping(row);
        if (pairs[row] < 0)
            continue;
        view.MapRowToField(row, fields[pairs[row]]);
        FieldChanged(row);
    }
}

void TTableFieldMapController::FieldChanged(int row)
{
    TTableFieldMapView& view = TableView();
    const QString field = view.GetDestField(row);
    TDateFormatMatcher* matcher = DestOptions ? DestOptions->DateFormatMatcher : nullptr;
    // A date field offers the date formats; any other field none to pick.
    view.SetRowFormatChoices(
        row, matcher && !field.isEmpty() && matcher->IsDateField(field) ? matcher->GetDateFormatList() : QStringList());
    MatchDateFormat(field, row);
}

bool TTableFieldMapController::CheckUpdateKey()
{
    const QString key = TableDestOptions ? TableDestOptions->GetUpdateKey() : QString();
    if (key.isEmpty())
        return true;
    const TTableFieldMapView& view = TableView();
    for (int row = 0; row < view.GetRowCount(); ++row) {
        // The row must be checked as well: with the key ID, an unchecked row mapped to ID does not
        // count.
        if (view.IsRowIncluded(row) && view.GetDestField(row) == key)
            return true;
    }
    ShowMessage(QStringLiteral("Please check Update Key: ") + key);
    return false;
}

void TTableFieldMapController::TableFieldPicked(int row)
{
    // The grid's current row is preferred; the row sent with the event serves only when there is
    // no current one.
    const int selected = TableView().GetSelectedRow();
    FieldChanged(selected >= 0 ? selected : row);
    // Announced after the format has been updated, so a listener reads the new field and its
    // format together.
    TableView().DoChange(TableView().Grid.data());
}
