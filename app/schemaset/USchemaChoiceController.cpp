/*
 * Keeps the item grid in step with the chosen source schema. TSchemaChoiceController owns one
 * controller for the schema and one for the items, and hands each its part of the options and of
 * the UI package. FillItems runs after a model, a package, a loaded session or a schema change
 * arrives, and does nothing until model, package and grid view are all present.
 */
#include "app/schemaset/USchemaChoiceController.h"

#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaChoiceUIPackage.h"
#include "app/schemaset/USchemaSetViews.h"
#include "app/source/UTableSourceController.h"
#include "app/source/UTableSourceOptions.h"
#include "app/source/UTableSourceUIPackage.h"
#include "core/rtti/URttiUtil.h"

void TSourceItemsController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    ItemsOptions = TRttiUtil::CheckedCast<TSourceItemsOptions>(model);
}

void TSourceItemsController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TSourceItemsView>(*TRttiUtil::CheckedCast<TSourceItemsUIPackage>(package));
}

TSourceItemsView& TSourceItemsController::ItemsView() const
{
    // The cast holds because InitUI makes the view a TSourceItemsView. InitUI must have run first,
    // since the pointer is not tested here.
    return static_cast<TSourceItemsView&>(*View);
}

void TSourceItemsController::DoLoadSessionOptions()
{
    // Held until the method ends, so that checking the loaded items is not taken for a change by
    // the user.
    TSuspendedControlEvents quiet(*View);
    ItemsView().SelectItems(ItemsOptions->SelectedItems);
}

void TSourceItemsController::DoSaveSessionOptions()
{
    ItemsOptions->SelectedItems = ItemsView().GetSelectedItems();
}

void TSourceItemsController::SetItems(const TStringList& items)
{
    ItemsView().FillItems(items);
}

TSchemaChoiceController::TSchemaChoiceController()
    : SchemaController(std::make_unique<TSourceSchemaController>()),
      ItemsController(std::make_unique<TSourceItemsController>())
{
    SubControllers = {SchemaController.get(), ItemsController.get()};
    SchemaController->OnChange = [this](QObject*) { SchemaChanged(); };
    ItemsController->OnChange = [this](QObject* sender) { ViewChanged(sender); };
}

TSchemaChoiceController::~TSchemaChoiceController() = default;

void TSchemaChoiceController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    ChoiceOptions = TRttiUtil::CheckedCast<TSchemaChoiceOptions>(model);
    SchemaController->SetModel(ChoiceOptions->SchemaOptions.get());
    ItemsController->SetModel(ChoiceOptions->ItemsOptions.get());
    FillItems();
}

void TSchemaChoiceController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TSchemaChoiceUIPackage>(UIPackage);
    SchemaController->SetUIPackage(package->SchemaPackage.get());
    ItemsController->SetUIPackage(package->ItemsPackage.get());
    FillItems();
}

void TSchemaChoiceController::DoLoadSessionOptions()
{
    // The loaded schema's tables, before the items controller checks the
    // chosen ones among them.
    FillItems();
}

void TSchemaChoiceController::FillItems()
{
    // The view is tested as well because SetItems dereferences it, and it exists only after the
    // items controller has received its own package.
    if (UIPackage && ChoiceOptions && ItemsController->View)
        ItemsController->SetItems(ChoiceOptions->SchemaOptions->Tables);
}

void TSchemaChoiceController::SchemaChanged()
{
    // The refresh comes first: FillItems only copies the Tables list and would otherwise show the
    // previous schema's tables.
    ChoiceOptions->SchemaOptions->RefreshTables();
    FillItems();
}
