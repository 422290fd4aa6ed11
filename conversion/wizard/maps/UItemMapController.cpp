/*
 * Runs the item-map page as three column controllers made by the part factory: one for the source
 * type and two for the destination type. The model and the UI package go to each column in list
 * order, while set changes and the end of a run go only to the columns concerned.
 */
#include "conversion/wizard/maps/UItemMapController.h"

#include "conversion/session/UItemMapOptions.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "conversion/wizard/maps/UItemMapColumnView.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/rtti/URttiUtil.h"

TNToNItemMapController::TNToNItemMapController(const TConvertTypeOptions& convertTypeOptions)
    : ConvertTypeOptions(convertTypeOptions),
      SourceColumnController(GetPartFactory().NewItemMapSourceColumnController(convertTypeOptions.SourceType)),
      DestColumnController(GetPartFactory().NewItemMapDestColumnController(convertTypeOptions.DestType)),
      FieldsConfigColumnController(GetPartFactory().NewItemMapFiledsConfigColumnController(convertTypeOptions.DestType))
{
    // These are borrowed pointers to columns the unique_ptr members own; through this list the
    // base class loads, saves and validates them, in the order source, destination, fields.
    SubControllers = {SourceColumnController.get(), DestColumnController.get(), FieldsConfigColumnController.get()};
}

TNToNItemMapController::~TNToNItemMapController() = default;

void TNToNItemMapController::SetModel(TDataConvertModel* model)
{
    TItemMapController::SetModel(model);
    NToNItemMapOptions = TRttiUtil::CheckedCast<TNToNItemMapOptions>(model);
    for (TDataConvertController* column : SubControllers)
        column->SetModel(model);
}

// The braces fill TItemMapColumnConfig in its declared order (source, result, rows, destination),
// giving 1, 4, 5 and 2; reordering that struct's fields would send results to the wrong columns.
void TNToNItemMapController::InitUIForSubControllers()
{
    ItemMapUIPackage = TRttiUtil::CheckedCast<TItemMapUIPackage>(UIPackage);
    for (TDataConvertController* column : SubControllers)
        column->SetUIPackage(ItemMapUIPackage);
    using V = TItemMapDestColumnView;
    *ItemMapUIPackage->ColumnConfig = {V::SourceItemColumn, V::ResultColumn, V::RowsColumn, V::DestItemColumn};
}

void TNToNItemMapController::SourceSetChanged(QObject*)
{
    SourceColumnController->SourceSetChanged();
    DestColumnController->SourceSetChanged();
    FieldsConfigColumnController->SourceSetChanged();
}

void TNToNItemMapController::DestSetChanged(QObject* sender)
{
    DestColumnController->DestSetChanged(sender);
    // The fields column gets the same call for a change on either side; the source column does not
    // depend on the destination and is left alone.
    FieldsConfigColumnController->SourceSetChanged();
}

void TNToNItemMapController::AfterConvert(QObject* sender)
{
    DestColumnController->AfterConvert(sender);
}
