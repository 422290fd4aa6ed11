#pragma once

#include "conversion/wizard/sets/USourceController.h"

#include <memory>

class TSourceSchemaOptions;
class TSourceSchemaView;
class TSourceTableOptions;
class TSourceTableView;
class TTableSourceOptions;

// Binds the schema options to the schema controls.
class TSourceSchemaController : public TDataConvertController {
    LVX_CLASS(TSourceSchemaController)
public:
    TSourceSchemaOptions* SchemaOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSourceSchemaUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TSourceSchemaView& SchemaView() const;
};

// Binds the table options to the table controls.
class TSourceTableController : public TDataConvertController {
    LVX_CLASS(TSourceTableController)
public:
    TSourceTableOptions* TableOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSourceTableUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // The table list follows the schema and its Show Views flag.
    void SchemaChanged(const TSourceSchemaOptions& schemaOptions);
    void SetTable(const QString& name);

private:
    TSourceTableView& TableView() const;
};

// A table source: the schema controller, then the table controller. A new
// schema rebuilds the table list; a new table becomes the source name and
// refreshes the source's columns and samples.
class TTableSourceController : public TSourceController {
    LVX_CLASS(TTableSourceController)
public:
    TTableSourceController();
    ~TTableSourceController() override;

    const std::unique_ptr<TSourceSchemaController> SchemaController;
    const std::unique_ptr<TSourceTableController> TableController;
    TTableSourceOptions* TableSourceOptions = nullptr;

    // The model must be a TTableSourceOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TTableSourceUIPackage.
    void InitUIForSubControllers() override;
    // Keeps the name as the source name and chooses the table.
    void SetSourceName(const QString& name) override;
    void TableChanged(QObject* sender);
};
