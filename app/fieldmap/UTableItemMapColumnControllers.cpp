/*
 * Runs the three columns of the tables-to-tables grid: the source tables, the target table paired
 * with each, and a field map per pair. Pairs live in the grid cells and are copied to and from the
 * map's items, while field maps are kept as text in FieldsMaps under the source table's name. To
 * make or edit a map, PrepareRow selects the row's pair in both sets, the mapper works on that
 * selection, and StoreRow files its text. The fields controller needs SetModel before InitUI,
 * because InitUI builds default maps at once.
 */
#include "app/fieldmap/UTableItemMapColumnControllers.h"

#include "app/dest/UTableDestOptions.h"
#include "app/fieldmap/UFieldsMapper.h"
#include "app/fieldmap/UTableFieldMapController.h"
#include "app/fieldmap/UTableItemMapColumnViews.h"
#include "app/fieldmap/UTableItemMapDestColumnOptions.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UFieldMapText.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

namespace {

// Stands in the destination cell of a row that has no table yet. It is compared as plain text, so
// such a row has a non-empty destination and needs its own test.
const QString ToBeCreated = TNToNItemMapOptions::ToBeCreated;

TSchemaChoiceOptions& Choice(TSourceSetOptions* sourceSet)
{
    return *TRttiUtil::CheckedCast<TSchemaChoiceOptions>(
        TRttiUtil::CheckedCast<TNItemSourceSetOptions>(sourceSet)->ChoiceOptions.get());
}

TSchemaContainOptions& Container(TDestSetOptions* destSet)
{
    return *TRttiUtil::CheckedCast<TSchemaContainOptions>(
        TRttiUtil::CheckedCast<TNItemDestSetOptions>(destSet)->ContainOptions.get());
}

} // namespace

void TTableItemMapSourceColumnController::InitUI(TPartUIPackage* package)
{
    auto& itemMapPackage = *TRttiUtil::CheckedCast<TItemMapUIPackage>(package);
    // The schema is fetched through a callback at the time of use, so the view follows a later
    // change of the source options.
    View = NewItemMapColumnView<TTableItemMapSourceColumnView>(
        itemMapPackage, [this] { return Choice(NToNItemMapOptions->SourceSet).SchemaOptions->SourceSchema; });
}

void TTableItemMapDestColumnController::InitUI(TPartUIPackage* package)
{
    auto& itemMapPackage = *TRttiUtil::CheckedCast<TItemMapUIPackage>(package);
    View = NewItemMapColumnView<TTableItemMapDestColumnView>(
        itemMapPackage, [this] { return Container(NToNItemMapOptions->DestSet).SchemaOptions->DestSchema; });
    TItemMapDestColumnController::InitUI(package);
}

TTableItemMapDestColumnView& TTableItemMapDestColumnController::TableView() const
{
    return *TRttiUtil::CheckedCast<TTableItemMapDestColumnView>(View.get());
}

void TTableItemMapDestColumnController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    // The choices are those of the loaded target schema: the page was set
    // up with the target's current schema, whose tables a stored pair need
    // not be among.
    TableView().SetDestChoices(Container(NToNItemMapOptions->DestSet).Tables.Items());
    // The choices must be in place first: LoadItems shows a stored table that is not among them as
    // ToBeCreated.
    TableView().LoadItems(NToNItemMapOptions->Items);
}

void TTableItemMapDestColumnController::DoSaveSessionOptions()
{
    TableView().SaveItems(NToNItemMapOptions->Items);
}

void TTableItemMapDestColumnController::SourceSetChanged()
{
    // The target tables are unchanged, so the choices stay; the pairs are all made again, and
    // those picked by hand are replaced.
    TSuspendedControlEvents quiet(*View);
    TableView().AutoMapDestTables();
}

void TTableItemMapDestColumnController::DestSetChanged(QObject*)
{
    TSuspendedControlEvents quiet(*View);
    TableView().SetDestChoices(Container(NToNItemMapOptions->DestSet).Tables.Items());
    TableView().AutoMapDestTables();
}

void TTableItemMapDestColumnController::AfterConvert(QObject*)
{
    TTableItemMapDestColumnView& view = TableView();
    TSuspendedControlEvents quiet(view);
    const TItemMapItems& items = NToNItemMapOptions->Items;
    for (int row = 0; row < view.GetRowCount(); ++row) {
        if (!view.IsRowIncluded(row) || view.GetRowDest(row) != ToBeCreated)
            continue;
        for (int i = 0; i < int(items.size()); ++i) {
            // Items are matched by source name because a row number need not be an item's index.
            // If row 4 shows ORDERS and items[1] has that source, the row gets GetDestItemName(1),
            // which SetRowDest adds to the choices when it is new.
            if (items[i].SourceItem == view.GetSourceItem(row))
                view.SetRowDest(row, NToNItemMapOptions->GetDestItemName(i));
        }
    }
}

// The mapper keeps a plain pointer to the field-map controller. FieldMapController is declared
// before Mapper, so it is built first and destroyed last.
TTableItemMapFiledsConfigColumnController::TTableItemMapFiledsConfigColumnController()
    : FieldMapController(std::make_unique<TTableFieldMapController>()), Mapper(std::make_unique<TFieldsMapper>())
{
    Mapper->SetController(FieldMapController.get());
}

// Defined here, where the classes held by the two unique_ptr members are complete; the header only
// declares them.
TTableItemMapFiledsConfigColumnController::~TTableItemMapFiledsConfigColumnController() = default;

void TTableItemMapFiledsConfigColumnController::SetModel(TDataConvertModel* model)
{
    TItemMapFiledsConfigColumnController::SetModel(model);
    auto* map = TRttiUtil::CheckedCast<TNToNItemMapOptions>(model);
    // The mapper gets plain pointers into the map, null where a set is absent. They are taken only
    // here, so SetModel must run again if the sets or their options are replaced.
    Mapper->SourceOptions = map->SourceSet ? map->SourceSet->SourceOptions.get() : nullptr;
    Mapper->DestOptions = map->DestSet ? map->DestSet->DestOptions.get() : nullptr;
    FieldsMaps = &TRttiUtil::CheckedCast<TTableItemMapDestColumnOptions>(map->DestColumnOptions.get())->FieldsMaps;
    Mapper->FieldsMaps = FieldsMaps;
}

void TTableItemMapFiledsConfigColumnController::InitUI(TPartUIPackage* package)
{
    auto& itemMapPackage = *TRttiUtil::CheckedCast<TItemMapUIPackage>(package);
    auto view = NewItemMapColumnView<TItemMapFiledsConfigColumnView>(itemMapPackage);
    view->OnFieldConfig = [this](QObject* sender) { ConfigFieldsClick(sender); };
    view->OnDestPicked = [this](int row) { DestPicked(row); };
    View = std::move(view);
    // Only paired rows get a map, so the destination column must have filled its cells by now.
    DefaultMapAll();
}

TItemMapFiledsConfigColumnView& TTableItemMapFiledsConfigColumnController::FieldsView() const
{
    return *TRttiUtil::CheckedCast<TItemMapFiledsConfigColumnView>(View.get());
}

// The Include box plays no part: an unchecked row with a table counts as paired and gets a map
// too, ready for when it is checked.
bool TTableItemMapFiledsConfigColumnController::IsPaired(int row) const
{
    const QString dest = FieldsView().GetDestName(row);
    return !dest.isEmpty() && dest != ToBeCreated;
}

void TTableItemMapFiledsConfigColumnController::PrepareRow(int row)
{
    auto* map = TRttiUtil::CheckedCast<TNToNItemMapOptions>(Model);
    auto* sourceSet = TRttiUtil::CheckedCast<TNItemSourceSetOptions>(map->SourceSet);
    const QString source = FieldsView().GetSourceName(row);
    const int index = sourceSet->IndexOfItem(source);
    // Thrown before either set is touched, so a failed lookup leaves the former selection of both.
    if (index < 0)
        throw Exception(source + QStringLiteral(" is not among the chosen items."));
    sourceSet->SelectItem(index);
    map->DestSet->SelectItem(FieldsView().GetDestName(row));
}

// The mapper holds the text of the pair it last worked on, so the row must be the one given to
// PrepareRow just before; another row would be filed with the wrong map.
void TTableItemMapFiledsConfigColumnController::StoreRow(int row)
{
    if (IsPaired(row))
        FieldsMaps->SetValue(FieldsView().GetSourceName(row), Mapper->GetText());
}

void TTableItemMapFiledsConfigColumnController::DefaultMapRow(int row)
{
    // An unpaired row is left as it is, including any map already filed under its source;
    // DestPicked clears that one itself.
    if (!IsPaired(row))
        return;
    PrepareRow(row);
    Mapper->BuildDefault();
    StoreRow(row);
}

// Replaces the maps of all paired rows, edited ones included. Use DefaultMapMissing where existing
// maps must survive.
void TTableItemMapFiledsConfigColumnController::DefaultMapAll()
{
    for (int row = 0; row < FieldsView().GetRowCount(); ++row)
        DefaultMapRow(row);
}

void TTableItemMapFiledsConfigColumnController::DefaultMapMissing()
{
    for (int row = 0; row < FieldsView().GetRowCount(); ++row) {
        // An empty text counts as missing. With a map stored for ORDERS and none for ITEMS, only
        // ITEMS gets a default, so maps loaded with a session are kept.
        if (FieldsMaps->Values(FieldsView().GetSourceName(row)).isEmpty())
            DefaultMapRow(row);
    }
}

void TTableItemMapFiledsConfigColumnController::DoLoadSessionOptions()
{
    DefaultMapMissing();
}

void TTableItemMapFiledsConfigColumnController::SourceSetChanged()
{
    DefaultMapAll();
}

void TTableItemMapFiledsConfigColumnController::ConfigFieldsClick(QObject*)
{
    const int row = FieldsView().GetSelectedRow();
    if (row < 0)
        return;
    // The dialog works on the selected pair, so this comes before Execute. After Cancel both sets
    // stay on this row, but the stored text is unchanged.
    PrepareRow(row);
    if (Mapper->Execute(FieldsView().GetSourceName(row)))
        StoreRow(row);
}

void TTableItemMapFiledsConfigColumnController::DestPicked(int row)
{
    if (IsPaired(row))
        DefaultMapRow(row);
    else
        FieldsMaps->SetValue(FieldsView().GetSourceName(row), QString());
}

bool TTableItemMapFiledsConfigColumnController::DoValidate()
{
    const TItemMapFiledsConfigColumnView& view = FieldsView();
    for (int row = 0; row < view.GetRowCount(); ++row) {
        // A table still to be created has no fields to check against yet. A row with an empty
        // destination is not skipped here.
        if (!view.IsRowIncluded(row) || view.GetDestName(row) == ToBeCreated)
            continue;
        const QString source = view.GetSourceName(row);
        // The row number is filled in before the source name is added, so a percent sign in a
        // table name is not taken for a placeholder.
        const QString prefix = QStringLiteral("please config table #%1 ").arg(row + 1) + source;
        const int at = FieldsMaps->IndexOfName(source);
        if (at < 0) {
            ShowMessage(prefix + QStringLiteral(" fields"));
            FieldsView().FocusRow(row);
            return false;
        }
        const std::vector<TFieldMapEntry> entries =
            FieldMapText::Parse(FieldsMaps->ValueFromIndex(at), QStringLiteral("FieldsMaps[") + source + u']');
        int j = 0;
        for (const TFieldMapEntry& entry : entries) {
            if (!entry.Include)
                continue;
            // Counts included entries only, from 1. If the first entry is excluded, the second
            // complete and the third, QTY, lacks a destination, table 3 named ORDERS gives "please
            // config table #3 ORDERS field #2 QTY".
            ++j;
            if (entry.SourceField.isEmpty() || entry.DestField.isEmpty()) {
                ShowMessage(prefix + QStringLiteral(" field #%1 ").arg(j) + entry.SourceField);
                FieldsView().FocusRow(row);
                return false;
            }
        }
    }
    return true;
}
