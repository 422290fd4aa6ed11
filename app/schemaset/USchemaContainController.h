#pragma once

#include "conversion/wizard/sets/UDestSetContainController.h"

#include <memory>

class TDestBatchDBOptions;
class TDestBatchDBView;
class TDestSchemaController;
class TSchemaContainOptions;

// Binds the set's load type to its radio buttons.
class TDestBatchDBController : public TDataConvertController {
    LVX_CLASS(TDestBatchDBController)
public:
    TDestBatchDBOptions* BatchOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TDestBatchDBUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    TDestBatchDBView& BatchView() const;
};

// A target schema and the set's load type; a new schema lists its tables
// again (the model's AfterLoad) before the page hears of it.
class TSchemaContainController : public TDestSetContainController {
    LVX_CLASS(TSchemaContainController)
public:
    TSchemaContainController();
    ~TSchemaContainController() override;

    const std::unique_ptr<TDestSchemaController> SchemaController;
    const std::unique_ptr<TDestBatchDBController> BatchController;
    TSchemaContainOptions* ContainOptions = nullptr;

    // The model must be a TSchemaContainOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSchemaContainUIPackage.
    void InitUIForSubControllers() override;
};
