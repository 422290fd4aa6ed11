/*
 * Connects the wizard page for a set of target tables to its options. The container splits the
 * model and the UI package into a schema part and a load type part and hands each to its own
 * sub-controller. The model has to be set before options are loaded or saved, and the UI before
 * the load type view is used. Schema changes come back to the container through OnChange.
 */
#include "app/schemaset/USchemaContainController.h"

#include "app/dest/UTableDestController.h"
#include "app/dest/UTableDestOptions.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/schemaset/USchemaContainUIPackage.h"
#include "app/schemaset/USchemaSetViews.h"
#include "core/rtti/URttiUtil.h"

void TDestBatchDBController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    BatchOptions = TRttiUtil::CheckedCast<TDestBatchDBOptions>(model);
}

void TDestBatchDBController::InitUI(TPartUIPackage* package)
{
    // The view is made before the base InitUI runs; BatchView's unchecked cast relies on it being
    // a TDestBatchDBView.
    View = std::make_unique<TDestBatchDBView>(*TRttiUtil::CheckedCast<TDestBatchDBUIPackage>(package));
    TDataConvertController::InitUI(package);
}

TDestBatchDBView& TDestBatchDBController::BatchView() const
{
    return static_cast<TDestBatchDBView&>(*View);
}

void TDestBatchDBController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    BatchView().SetLoadType(BatchOptions->LoadType);
}

void TDestBatchDBController::DoSaveSessionOptions()
{
    BatchOptions->LoadType = BatchView().GetLoadType();
}

TSchemaContainController::TSchemaContainController()
    : SchemaController(std::make_unique<TDestSchemaController>()),
      BatchController(std::make_unique<TDestBatchDBController>())
{
    SubControllers = {SchemaController.get(), BatchController.get()};
    SchemaController->OnChange = [this](QObject* sender) { ViewChanged(sender); };
}

TSchemaContainController::~TSchemaContainController() = default;

void TSchemaContainController::SetModel(TDataConvertModel* model)
{
    TDestSetContainController::SetModel(model);
    ContainOptions = TRttiUtil::CheckedCast<TSchemaContainOptions>(model);
    // The batch controller keeps a raw pointer into this model, so the model must outlive its use
    // there.
    SchemaController->SetModel(ContainOptions->SchemaOptions.get());
    BatchController->SetModel(ContainOptions->BatchOptions.get());
}

void TSchemaContainController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TSchemaContainUIPackage>(UIPackage);
    SchemaController->SetUIPackage(package->SchemaPackage.get());
    BatchController->SetUIPackage(package->BatchPackage.get());
}
