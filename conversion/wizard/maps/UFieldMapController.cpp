/*
 * Moves the field map between three forms: the grid's rows, the session's source and destination
 * options, and a field-map text. Rows and source columns share one index, while destination fields
 * are numbered by included rows only, so loading and saving both walk the rows in order. The
 * methods that refill the grid first let the subclass rebuild its rows and choices, then write the
 * cells with control events suspended. Both option pointers are borrowed and have to be set before
 * a load or save.
 */
#include "conversion/wizard/maps/UFieldMapController.h"

#include "conversion/session/UDateFormatMatcher.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/UFieldMapText.h"
#include "conversion/session/UFieldPairing.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/wizard/maps/UFieldMapView.h"
#include "core/rtti/URttiUtil.h"

TFieldMapView* TFieldMapController::FieldMapView() const
{
    return View ? TRttiUtil::CheckedCast<TFieldMapView>(View.get()) : nullptr;
}

void TFieldMapController::SetDestOptions(TDestOptions* destOptions)
{
    DestOptions = destOptions;
    // The list is filled only for a matcher that can match. Otherwise the view's format choices,
    // and with them the format column, stay as they are.
    if (DestOptions && DestOptions->DateFormatMatcher && DestOptions->DateFormatMatcher->CanMatch())
        FillFormatList();
}

void TFieldMapController::FillFormatList()
{
    TFieldMapView* view = FieldMapView();
    if (!view || !DestOptions)
        return;
    TSuspendedControlEvents quiet(*view);
    // An empty list is passed on too, when there is no matcher: the view then hides its format
    // column.
    view->SetFormatChoices(DestOptions->DateFormatMatcher ? DestOptions->DateFormatMatcher->GetDateFormatList()
                                                          : QStringList());
}

void TFieldMapController::MatchDateFormat(const QString& destFieldName, int row)
{
    if (!DestOptions || !DestOptions->DateFormatMatcher || !SourceOptions)
        return;
    const QString format = DestOptions->DateFormatMatcher->GetDateFormat(destFieldName, row, SourceOptions->SampleRows);
    FieldMapView()->SetRowFormat(row, format);
}

QString TFieldMapController::CleanFieldName(const QString& name)
{
    return FieldPairing::CleanFieldName(name);
}

QString TFieldMapController::GetFieldMapText() const
{
    const TFieldMapView& view = *FieldMapView();
    std::vector<TFieldMapEntry> entries;
    // Rows that are not included are written as well, so entry i of the text is row i when
    // SetFieldMapText reads it back.
    for (int row = 0; row < view.GetRowCount(); ++row)
        entries.push_back({view.IsRowIncluded(row), view.GetRowSourceField(row), view.GetDestField(row),
                           view.GetRowFormat(row), view.IsRowMarked(row)});
    return FieldMapText::Text(entries);
}

void TFieldMapController::SetFieldMapText(const QString& text)
{
    // Parsed before the grid is touched: a malformed entry raises here and leaves the current rows
    // as they were.
    const std::vector<TFieldMapEntry> entries = FieldMapText::Parse(text, QStringLiteral("Field map"));
    ClearSourceFields();
    ClearDestFields();
    TFieldMapView& view = *FieldMapView();
    TSuspendedControlEvents quiet(view);
    // The rebuilt rows are cut or extended to the number of entries, so the text decides the row
    // count, not the source.
    view.SetRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const TFieldMapEntry& entry = entries[row];
        view.SetRowIncluded(row, entry.Include);
        view.SetDestField(row, entry.DestField);
        view.SetRowSourceField(row, entry.SourceField);
        view.SetRowFormat(row, entry.DateFormat);
        view.SetRowMarked(row, entry.Marked);
    }
}

void TFieldMapController::DoSaveSessionOptions()
{
    const TFieldMapView& view = *FieldMapView();
    // Both lists are emptied and then filled in one pass, which keeps the k-th field with the k-th
    // selected column. With rows 0 and 2 included, columns 0 and 2 are selected and get fields 0
    // and 1.
    SourceOptions->ClearSelectedColumns();
    DestOptions->ClearFields();
    for (int row = 0; row < view.GetRowCount(); ++row) {
        if (!view.IsRowIncluded(row))
            continue;
        SourceOptions->SelectColumn(row);
        DestOptions->AddField(
            {view.GetDestField(row), view.GetRowFormat(row), view.GetRowNullIf(row), view.IsRowMarked(row)});
    }
}

void TFieldMapController::DoLoadSessionOptions()
{
    // A session without a field list (one written by hand) shows, and runs,
    // the pairing its run from the command line gives it; a column left
    // without a field stays so, for the user to choose one.
    for (const FieldPairing::TColumnField& pair : FieldPairing::PairChosenColumns(*SourceOptions, *DestOptions))
        DestOptions->AddField({pair.Field, QString(), QString()});
    // Runs after the pairing has added its fields and before the loop, which takes its row count
    // from the rebuilt grid.
    ClearSourceFields();
    ClearDestFields();
    TFieldMapView& view = *FieldMapView();
    TSuspendedControlEvents quiet(view);
    // With no column selected the selection counts as not made yet, and every row is included.
    const bool hasSelection = SourceOptions->SelectedColumnCount() > 0;
    const bool hasFields = DestOptions->GetFieldCount() > 0;
    // Index of the next destination field; it moves on for included rows only. With columns 1 and
    // 3 selected, row 1 takes field 0 and row 3 takes field 1.
    int k = 0;
    for (int row = 0; row < view.GetRowCount(); ++row) {
        if (hasSelection && !SourceOptions->IsColumnSelected(row)) {
            view.SetRowIncluded(row, false);
            view.SetDestField(row, QString());
            continue;
        }
        view.SetRowIncluded(row, true);
        if (hasFields) {
            // Past the last field the row keeps no field, and validation names it.
            view.SetDestField(row, DestOptions->GetFieldName(k));
            view.SetRowFormat(row, DestOptions->GetDateFormat(k));
            view.SetRowNullIf(row, DestOptions->GetNullIf(k));
            view.SetRowMarked(row, DestOptions->IsFieldMarked(k));
        }
        ++k;
    }
}
