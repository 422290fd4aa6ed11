#pragma once

#include "conversion/wizard/sets/UDestController.h"
#include "conversion/wizard/sets/UDestSetContainController.h"

#include <memory>

class IConvertPartFactory;
class TDestFolderOptions;
class TDestFolderView;
class TFileExportController;
class TFolderContainOptions;

// Binds a folder destination's folder and encoding to their controls.
class TDestFolderController : public TDestController {
    LVX_CLASS(TDestFolderController)
public:
    TDestFolderOptions* DestFolderOptions = nullptr;

    // The model must be a TDestFolderOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TDestFolderUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // A folder is no file to show: the set's item controller shows the
    // last file written.
    void ShowDestData() override {}

    TDestFolderView& FolderView() const;
};

// A folder receiving one file per item: the folder part, then the format
// part of the destination type (made by the session object factory).
class TFolderContainController : public TDestSetContainController {
    LVX_CLASS(TFolderContainController)
public:
    TFolderContainController(const QString& destType, IConvertPartFactory& factory);
    ~TFolderContainController() override;

    const QString DestType;
    const std::unique_ptr<TDestFolderController> DestFolderController;
    const std::unique_ptr<TFileExportController> ExportController;
    TFolderContainOptions* FolderContainOptions = nullptr;

    // The model must be a TFolderContainOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TFolderContainUIPackage.
    void InitUIForSubControllers() override;
    void SourceChanged(TSourceOptions* sourceOptions) override;
};
