/*
 * Connects the target schema and target table views with the options they load from and save to.
 * TTableDestController owns one controller for each of the two parts and gives each its share of
 * the model and of the UI package. A schema change travels from the schema controller through the
 * options to the table controller, which rebuilds its table list, and a change in the table part
 * goes up through ViewChanged. SetModel must come before the UI is set up and used, since the
 * handlers read the options without a check.
 */
#include "app/dest/UTableDestController.h"

#include "app/dest/UDestTableView.h"
#include "app/dest/UTableDestOptions.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/sides/UViewDataOpener.h"
#include "conversion/session/USourceOptions.h"
#include "core/rtti/URttiUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"

void TDestSchemaController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    SchemaOptions = TRttiUtil::CheckedCast<TDestSchemaOptions>(model);
}

void TDestSchemaController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TDestSchemaView>(*TRttiUtil::CheckedCast<TDestSchemaUIPackage>(package));
    TDataConvertController::InitUI(package);
}

TDestSchemaView& TDestSchemaController::SchemaView() const
{
    // Usable only after InitUI, which puts a TDestSchemaView into View.
    return static_cast<TDestSchemaView&>(*View);
}

void TDestSchemaController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    SchemaView().SetSchema(SchemaOptions->DestSchema);
}

void TDestSchemaController::DoSaveSessionOptions()
{
    SchemaOptions->DestSchema = SchemaView().GetSchema();
}

void TDestTableController::SetModel(TDataConvertModel* model)
{
    TDestController::SetModel(model);
    TableOptions = TRttiUtil::CheckedCast<TDestTableOptions>(model);
}

void TDestTableController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TDestTableView>(*TRttiUtil::CheckedCast<TDestTableUIPackage>(package));
    TDestController::InitUI(package);
}

TDestTableView& TDestTableController::TableView() const
{
    return static_cast<TDestTableView&>(*View);
}

void TDestTableController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    // The order matters: SetSchema rebuilds the table list, and SetTable clears and refills the
    // update keys. A key set before the table would be lost.
    TableView().SetSchema(TableOptions->Schema);
    TableView().SetTable(TableOptions->DestTable);
    TableView().SetLoadType(TableOptions->LoadType);
    TableView().SetUpdateKey(TableOptions->UpdateKey);
}

void TDestTableController::DoSaveSessionOptions()
{
    // The schema is not saved here, because SchemaChanged writes it to the options as it changes.
    TableOptions->DestTable = TableView().GetTable();
    TableOptions->LoadType = TableView().GetLoadType();
    TableOptions->UpdateKey = TableView().GetUpdateKey();
}

void TDestTableController::SetSourceOptions(TSourceOptions* sourceOptions)
{
    TDestController::SetSourceOptions(sourceOptions);
    TableView().SetSourceOptions(sourceOptions);
}

void TDestTableController::SchemaChanged(const TDestSchemaOptions& schemaOptions)
{
    TableOptions->Schema = schemaOptions.DestSchema;
    TSuspendedControlEvents quiet(*View);
    TableView().SetSchema(schemaOptions.DestSchema);
}

void TDestTableController::SuggestSourceTable()
{
    if (SourceOptions)
        TableView().SuggestTable(SourceOptions->BaseName);
}

TTableDestController::TTableDestController()
    : SchemaController(std::make_unique<TDestSchemaController>()),
      TableController(std::make_unique<TDestTableController>())
{
    SubControllers = {SchemaController.get(), TableController.get()};
    // The new name is taken from the schema options, not from the view, so the view's choice must
    // have been saved there before this runs.
    SchemaController->OnChange = [this](QObject*) { TableController->SchemaChanged(*TableDestOptions->SchemaOptions); };
    TableController->OnChange = [this](QObject* sender) { ViewChanged(sender); };
}

TTableDestController::~TTableDestController() = default;

void TTableDestController::SetModel(TDataConvertModel* model)
{
    TDestController::SetModel(model);
    TableDestOptions = TRttiUtil::CheckedCast<TTableDestOptions>(model);
    // Both parts work directly on the option objects held by TableDestOptions, so what they save
    // is in the whole's options without copying.
    SchemaController->SetModel(TableDestOptions->SchemaOptions.get());
    TableController->SetModel(TableDestOptions->TableOptions.get());
}

void TTableDestController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TTableDestUIPackage>(UIPackage);
    SchemaController->SetUIPackage(package->SchemaPackage.get());
    TableController->SetUIPackage(package->TablePackage.get());
    // Must follow SetUIPackage: SetSourceOptions reaches into the table view, which has to exist
    // by then.
    TableController->SetSourceOptions(SourceOptions);
}

void TTableDestController::SourceChanged()
{
    TableController->SuggestSourceTable();
}

void TTableDestController::ShowDestData()
{
    // The schema and table come from the options, not from the controls, so the window shows the
    // table last saved there.
    TDBObjectFactory& target = *TableDestOptions->DBObjectFactory;
    // As every table's data the program shows: the window shows at once,
    // says that it reads, and its Stop ends a read that waits (on a lock).
    OpenViewData(target, target.GetDictionary()->GetSelectAllSql(TableDestOptions->GetSchemaName(),
                                                                 TableDestOptions->GetTableName()));
}
