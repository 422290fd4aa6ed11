#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"
#include "core/text/UStringList.h"

#include <memory>

class TSchemaChoiceOptions;
class TSourceItemsOptions;
class TSourceItemsView;
class TSourceSchemaController;

// Binds the chosen items to the item grid.
class TSourceItemsController : public TDataConvertController {
    LVX_CLASS(TSourceItemsController)
public:
    TSourceItemsOptions* ItemsOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSourceItemsUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // Lists the items, every one checked.
    void SetItems(const TStringList& items);
    TSourceItemsView& ItemsView() const;
};

// A schema and the tables chosen in it: the grid lists the schema's tables
// whenever the schema changes, and when a session is loaded (the schema
// first, so the grid lists the loaded schema's tables before the chosen
// ones are checked).
class TSchemaChoiceController : public TDataConvertController {
    LVX_CLASS(TSchemaChoiceController)
public:
    TSchemaChoiceController();
    ~TSchemaChoiceController() override;

    const std::unique_ptr<TSourceSchemaController> SchemaController;
    const std::unique_ptr<TSourceItemsController> ItemsController;
    TSchemaChoiceOptions* ChoiceOptions = nullptr;

    // The model must be a TSchemaChoiceOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSchemaChoiceUIPackage.
    void InitUIForSubControllers() override;
    void DoLoadSessionOptions() override;
    // The schema's tables into the grid, once both model and package are set.
    void FillItems();
    // The schema's tables listed again, all checked.
    void SchemaChanged();
};
