/*
 * Runs a folder destination: the folder part moves path and encoding between the options and the
 * controls, and the export part handles the format. TFolderContainController owns both and hands
 * each its share of the model and then of the UI package. Source changes go to the export part
 * alone.
 */
#include "conversion/wizard/sets/UFolderContainController.h"

#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileExportOptions.h"
#include "conversion/session/UFolderContainOptions.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/sets/UDestFileView.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "conversion/wizard/sets/UFileExportController.h"
#include "core/rtti/URttiUtil.h"

// Stores the options that the load and save methods use, so it must run before either of them.
void TDestFolderController::SetModel(TDataConvertModel* model)
{
    TDestController::SetModel(model);
    DestFolderOptions = TRttiUtil::CheckedCast<TDestFolderOptions>(model);
}

void TDestFolderController::InitUI(TPartUIPackage* package)
{
    // A package of another class fails in the cast, before any view is made.
    View = std::make_unique<TDestFolderView>(*TRttiUtil::CheckedCast<TDestFolderUIPackage>(package));
}

TDestFolderView& TDestFolderController::FolderView() const
{
    // Valid only after InitUI, which puts a TDestFolderView in View.
    return static_cast<TDestFolderView&>(*View);
}

void TDestFolderController::DoLoadSessionOptions()
{
    // Covers both setters, so filling the controls from the session is not reported as a change.
    TSuspendedControlEvents quiet(*View);
    FolderView().SetFolder(DestFolderOptions->DestFolder);
    FolderView().SetEncoding(DestFolderOptions->Encoding);
}

void TDestFolderController::DoSaveSessionOptions()
{
    DestFolderOptions->DestFolder = FolderView().GetFolder();
    DestFolderOptions->Encoding = FolderView().GetEncoding();
}

TFolderContainController::TFolderContainController(const QString& destType, IConvertPartFactory& factory)
    : DestType(destType), DestFolderController(std::make_unique<TDestFolderController>()),
      ExportController(factory.NewFileExportController(destType))
{
    // AddSubController gets plain pointers; the unique_ptr members remain the owners.
    AddSubController(DestFolderController.get());
    AddSubController(ExportController.get());
}

TFolderContainController::~TFolderContainController() = default;

void TFolderContainController::SetModel(TDataConvertModel* model)
{
    TDestSetContainController::SetModel(model);
    FolderContainOptions = TRttiUtil::CheckedCast<TFolderContainOptions>(model);
    // The cast must succeed before the parts are reached, as both models are members of the folder
    // options.
    DestFolderController->SetModel(FolderContainOptions->FolderOptions.get());
    ExportController->SetModel(FolderContainOptions->ExportOptions.get());
}

void TFolderContainController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TFolderContainUIPackage>(UIPackage);
    DestFolderController->SetUIPackage(package->DataPackage.get());
    ExportController->SetUIPackage(package->ExportPackage.get());
}

void TFolderContainController::SourceChanged(TSourceOptions* sourceOptions)
{
    // The folder does not depend on the source item. A null source is passed on unchecked, and the
    // many-item set controller sends one when it has no source set.
    ExportController->SourceChanged(sourceOptions);
}
