#pragma once

#include "conversion/wizard/sets/UDestController.h"

#include <memory>

class TDestSchemaOptions;
class TDestSchemaView;
class TDestTableOptions;
class TDestTableView;
class TTableDestOptions;

// Binds the target schema to its controls.
class TDestSchemaController : public TDataConvertController {
    LVX_CLASS(TDestSchemaController)
public:
    TDestSchemaOptions* SchemaOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TDestSchemaUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TDestSchemaView& SchemaView() const;
};

// Binds the target table, load type and update key to their controls.
class TDestTableController : public TDestController {
    LVX_CLASS(TDestTableController)
public:
    TDestTableOptions* TableOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TDestTableUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // Also the view's, for its New Table button.
    void SetSourceOptions(TSourceOptions* sourceOptions);
    void SchemaChanged(const TDestSchemaOptions& schemaOptions);
    // Chooses the target table named as the source, or none.
    void SuggestSourceTable();
    void ShowDestData() override {}

    TDestTableView& TableView() const;
};

// A table destination: the schema controller, then the table controller.
// A new schema rebuilds the table list; a new table refreshes the
// destination structure (AfterLoad) before the page hears of it.
class TTableDestController : public TDestController {
    LVX_CLASS(TTableDestController)
public:
    TTableDestController();
    ~TTableDestController() override;

    const std::unique_ptr<TDestSchemaController> SchemaController;
    const std::unique_ptr<TDestTableController> TableController;
    TTableDestOptions* TableDestOptions = nullptr;

    // The model must be a TTableDestOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TTableDestUIPackage.
    void InitUIForSubControllers() override;
    void SourceChanged() override;
    // The table's rows in the View Data window of the target side.
    void ShowDestData() override;
};
