/*
 * Creates and wires the controllers behind one conversion wizard, then passes the wizard's
 * requests on to them. Initialize does the setup in phases, and its virtual steps let the
 * one-destination variant add a field map and a preview to the shared set. Afterwards control
 * comes back through the OnChange handlers: a source change goes on to the destination set and the
 * item map, a destination change to the item map, and the variant extends both chains. The
 * handlers capture this object, and the named controller pointers are plain views into
 * Controllers, so neither may be used once the configuration is gone.
 */
#include "conversion/wizard/wizards/UConvertSessionViewConfiguration.h"

#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UConvertSessionSaveLoadAgent.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USessionManager.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UItemMapController.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/maps/UPreviewController.h"
#include "conversion/wizard/run/UConvertMiscController.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "conversion/wizard/run/UConvertRowsSelectController.h"
#include "conversion/wizard/run/UConvertSessionExecuteController.h"
#include "conversion/wizard/run/UConvertSessionFormMapper.h"
#include "conversion/wizard/sets/UDestSetController.h"
#include "conversion/wizard/sets/USourceSetController.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "conversion/wizard/wizards/UConvertUIPackage.h"

// The agent takes *FormMapper, so the mapper has to be built first. Members are built in the order
// of their declaration, not of this list, so FormMapper must stay declared above SaveLoadAgent. No
// controller exists until Initialize has run.
TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession& session,
                                                                   TConvertUIPackage& uiPackage)
    : FormMapper(std::make_unique<TConvertSessionFormMapper>()), Session(session), UIPackage(uiPackage),
      SaveLoadAgent(std::make_unique<TConvertSessionSaveLoadAgent>(session, *FormMapper, GetAppSessionManager()))
{
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration()
{
    // The explicit resets replace the default order, which would free Controllers first. The
    // mapper was given raw controller pointers, so it goes while they are still valid.
    FormMapper.reset();
    SaveLoadAgent.reset();
    Controllers.clear();
}

// Needs the fully constructed object, because the three virtual steps below must reach the
// variant's overrides. It is meant to run once: a second call would append a second set of
// controllers.
void TConvertSessionViewConfiguration::Initialize()
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    const TConvertTypeOptions& options = Session.ConvertTypeOptions();
    SourceSetController = AddController(factory.NewSourceSetController(options));
    // The handler calls the virtual SourceSetChanged, so a variant's override is reached from
    // here. It uses controllers made further down and must not be raised before they exist.
    SourceSetController->OnChange = [this](QObject* sender) { SourceSetChanged(sender); };
    DestSetController = AddController(factory.NewDestSetController(options));
    DestSetController->OnChange = [this](QObject* sender) { DestSetChanged(sender); };
    ItemMapController = AddController(factory.NewItemMapController(options));
    RowsSelectController = AddController(std::make_unique<TConvertRowsSelectController>());
    ExecuteController = AddController(factory.NewExcuteController(options));
    MiscController = AddController(std::make_unique<TConvertMiscController>());
    // Comes before the loop so that the variant's controllers are registered with the mapper too,
    // and before BindModels, where the variant dereferences them.
    CreateExtraControllers();
    for (const auto& controller : Controllers)
        FormMapper->Add(controller.get());
    BindModels();
    BindUIPackages();
}

void TConvertSessionViewConfiguration::BindModels()
{
    SourceSetController->SetModel(&Session.SourceSet());
    DestSetController->SetModel(&Session.DestSet());
    DestSetController->SetSourceSetOptions(&Session.SourceSet());
    ItemMapController->SetModel(&Session.ItemMap());
    RowsSelectController->SetModel(&Session.RowsSelect());
    ExecuteController->SetSession(&Session);
    MiscController->SetModel(&Session.Misc());
}

void TConvertSessionViewConfiguration::BindUIPackages()
{
    SourceSetController->SetUIPackage(UIPackage.SourceAreaUIPackage.get());
    DestSetController->SetUIPackage(UIPackage.DestAreaUIPackage.get());
    ItemMapController->SetUIPackage(UIPackage.ItemMapUIPackage.get());
    RowsSelectController->SetUIPackage(UIPackage.RowsSelectUIPackage.get());
    // Only the many-item execute package has a batch output grid; for another class the cast gives
    // null and the link is skipped. The grid gets a plain pointer, while the item map package
    // keeps ownership.
    if (auto* execute = dynamic_cast<TNItemConvertExecuteUIPackage*>(UIPackage.ConvertExecuteUIPackage.get()))
        execute->GridBatchOutputUIPackage->ColumnConfig = UIPackage.ItemMapUIPackage->ColumnConfig.get();
    ExecuteController->SetUIPackage(UIPackage.ConvertExecuteUIPackage.get());
    MiscController->SetUIPackage(UIPackage.MiscUIPackage.get());
}

// The destination set reacts first, so the item map hears of the new source after the destination
// has dealt with it.
void TConvertSessionViewConfiguration::SourceSetChanged(QObject* sender)
{
    DestSetController->SourceSetChanged(sender);
    ItemMapController->SourceSetChanged(sender);
}

void TConvertSessionViewConfiguration::DestSetChanged(QObject* sender)
{
    ItemMapController->DestSetChanged(sender);
}

void TConvertSessionViewConfiguration::SaveViews()
{
    FormMapper->SaveSessionOptions();
}

// RunConversion in the wizard does not look at this result; there a failed run is one that throws.
bool TConvertSessionViewConfiguration::Run()
{
    return ExecuteController->Run();
}

void TConvertSessionViewConfiguration::Stop()
{
    ExecuteController->Stop();
}

void TConvertSessionViewConfiguration::View()
{
    DestSetController->ShowDestData(nullptr);
}

bool TConvertSessionViewConfiguration::SaveOnClose()
{
    return SaveLoadAgent->SaveOnClose();
}

bool TConvertSessionViewConfiguration::SaveSessionAs()
{
    return SaveLoadAgent->SaveSessionAs();
}

// Errors pass through to the wizard's ReadSession, which adds the file name to the message.
void TConvertSessionViewConfiguration::LoadSession(const QString& fileName)
{
    SaveLoadAgent->LoadSession(fileName);
}

void TXTo1ConvertSessionViewConfiguration::CreateExtraControllers()
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    const TConvertTypeOptions& options = Session.ConvertTypeOptions();
    FieldMapController = AddController(factory.NewFieldMapController(options));
    // PreviewController is read when the handler is raised, not when it is set, so it may still be
    // null here. The field map must raise nothing until the preview is made below.
    FieldMapController->OnChange = [this](QObject*) { PreviewController->Refresh(); };
    // Preview columns are shifted by one against field map rows: row 0 selects column 1, row 4
    // selects column 5.
    FieldMapController->OnSelectRow = [this](int row) { PreviewController->SelectColumn(row + 1); };
    PreviewController = AddController(factory.NewPreviewController(options));
}

void TXTo1ConvertSessionViewConfiguration::BindModels()
{
    TConvertSessionViewConfiguration::BindModels();
    FieldMapController->SetSourceOptions(Session.SourceOptions());
    FieldMapController->SetDestOptions(Session.DestOptions());
    PreviewController->SetSourceOptions(Session.SourceOptions());
    PreviewController->SetDestOptions(Session.DestOptions());
}

void TXTo1ConvertSessionViewConfiguration::BindUIPackages()
{
    TConvertSessionViewConfiguration::BindUIPackages();
    // The field map and preview parts exist only in the derived package, so pairing this
    // configuration with another package ends here with a cast error.
    auto* package = TRttiUtil::CheckedCast<TXTo1UIPackage>(&UIPackage);
    FieldMapController->SetUIPackage(package->FieldMapUIPackage.get());
    PreviewController->SetUIPackage(package->PreviewUIPackage.get());
}

void TXTo1ConvertSessionViewConfiguration::SourceSetChanged(QObject* sender)
{
    TConvertSessionViewConfiguration::SourceSetChanged(sender);
    FieldMapController->SourceChanged();
    PreviewController->SourceChanged();
}

// The preview gets no call of its own here; a destination change reaches it when the field map
// raises OnChange in turn.
void TXTo1ConvertSessionViewConfiguration::DestSetChanged(QObject* sender)
{
    TConvertSessionViewConfiguration::DestSetChanged(sender);
    FieldMapController->DestChanged();
}
