/*
 * Ties the schema and table choices of a table source to their options and links the two. A schema
 * change updates the table view through SchemaChanged and isn't passed on by its handler; a table
 * change sets the source's BaseName and then reaches this controller's listener. Both handlers
 * read TableSourceOptions, so SetModel must run before a change can arrive. Values set by code go
 * in with control events suspended, so they don't come back as user changes.
 */
#include "app/source/UTableSourceController.h"

#include "app/source/USourceTableView.h"
#include "app/source/UTableSourceOptions.h"
#include "app/source/UTableSourceUIPackage.h"
#include "core/rtti/URttiUtil.h"

void TSourceSchemaController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    SchemaOptions = TRttiUtil::CheckedCast<TSourceSchemaOptions>(model);
}

void TSourceSchemaController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TSourceSchemaView>(*TRttiUtil::CheckedCast<TSourceSchemaUIPackage>(package));
}

TSourceSchemaView& TSourceSchemaController::SchemaView() const
{
    return static_cast<TSourceSchemaView&>(*View);
}

void TSourceSchemaController::DoLoadSessionOptions()
{
    // Two controls are set in turn; an event after the first would report the new schema together
    // with the old Show Views flag.
    TSuspendedControlEvents quiet(*View);
    SchemaView().SetSchema(SchemaOptions->SourceSchema);
    SchemaView().SetShowViews(SchemaOptions->ShowViews);
}

void TSourceSchemaController::DoSaveSessionOptions()
{
    SchemaOptions->SourceSchema = SchemaView().GetSchema();
    SchemaOptions->ShowViews = SchemaView().GetShowViews();
}

void TSourceTableController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    TableOptions = TRttiUtil::CheckedCast<TSourceTableOptions>(model);
}

void TSourceTableController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TSourceTableView>(*TRttiUtil::CheckedCast<TSourceTableUIPackage>(package));
    TDataConvertController::InitUI(package);
}

TSourceTableView& TSourceTableController::TableView() const
{
    return static_cast<TSourceTableView&>(*View);
}

void TSourceTableController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    // The order matters: the schema and the flag may each rebuild the list, and the table is
    // looked up in the result. A stored view chosen before its flag was set would be reported as
    // not existing.
    TableView().SetSchema(TableOptions->Schema);
    TableView().SetShowViews(TableOptions->ShowViews);
    TableView().SetTable(TableOptions->SourceTable);
}

void TSourceTableController::DoSaveSessionOptions()
{
    // The schema isn't written here, since it is chosen in the other view; TableOptions->Schema
    // stays as it is.
    TableOptions->SourceTable = TableView().GetTable();
    TableOptions->ShowViews = TableView().GetShowViews();
}

void TSourceTableController::SchemaChanged(const TSourceSchemaOptions& schemaOptions)
{
    // Rebuilding empties and refills the table box, which would otherwise look like table choices.
    // If ORDERS is chosen and the new schema also has an ORDERS, it stays chosen.
    TSuspendedControlEvents quiet(*View);
    TableView().SetSchema(schemaOptions.SourceSchema);
    TableView().SetShowViews(schemaOptions.ShowViews);
}

void TSourceTableController::SetTable(const QString& name)
{
    TSuspendedControlEvents quiet(*View);
    TableView().SetTable(name);
}

TTableSourceController::TTableSourceController()
    : SchemaController(std::make_unique<TSourceSchemaController>()),
      TableController(std::make_unique<TSourceTableController>())
{
    SubControllers = {SchemaController.get(), TableController.get()};
    SchemaController->OnChange = [this](QObject*) {
        // The options are read when the event comes, so the handler can be installed before
        // SetModel. It relies on the schema options already holding the new choice by then,
        // because it reads them and not the schema view.
        TableController->SchemaChanged(*TableSourceOptions->SchemaOptions);
    };
    TableController->OnChange = [this](QObject* sender) { TableChanged(sender); };
}

TTableSourceController::~TTableSourceController() = default;

void TTableSourceController::SetModel(TDataConvertModel* model)
{
    TSourceController::SetModel(model);
    TableSourceOptions = TRttiUtil::CheckedCast<TTableSourceOptions>(model);
    SchemaController->SetModel(TableSourceOptions->SchemaOptions.get());
    TableController->SetModel(TableSourceOptions->TableOptions.get());
}

void TTableSourceController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TTableSourceUIPackage>(UIPackage);
    SchemaController->SetUIPackage(package->SchemaPackage.get());
    TableController->SetUIPackage(package->TablePackage.get());
}

void TTableSourceController::SetSourceName(const QString& name)
{
    // Set here directly because SetTable suspends the table box's events, so TableChanged, which
    // otherwise updates BaseName, isn't triggered by them.
    TableSourceOptions->BaseName = name;
    TableController->SetTable(name);
}

void TTableSourceController::TableChanged(QObject* sender)
{
    // The name is updated before the notification, so a listener that asks for it gets the newly
    // chosen table's.
    TableSourceOptions->BaseName = TableSourceOptions->GetTableName();
    NotifyChange(sender);
}
