/*
 * Ties the controllers of a wizard's source area to their options and UI packages. The
 * constructors make the child controllers through the global part factory and register them;
 * SetModel then passes the children their parts of the options, and InitUIForSubControllers their
 * parts of the package. For file items a changed choice comes back through ChoiceChanged, which
 * gives the first chosen item to the source controller. That handler reads the options stored by
 * SetModel, so a model must be set before a choice changes.
 */
#include "conversion/wizard/sets/USourceSetController.h"

#include "conversion/session/USourceSetChoiceOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"
#include "conversion/wizard/sets/USourceController.h"
#include "conversion/wizard/sets/USourceUIPackage.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"

void TSourceSetController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    SourceSetOptions = TRttiUtil::CheckedCast<TSourceSetOptions>(model);
}

void TSourceSetController::SetSourceName(const QString& name)
{
    if (SourceController)
        SourceController->SetSourceName(name);
}

T1ItemSourceSetController::T1ItemSourceSetController(const QString& itemType)
    : TSourceSetController(itemType), m_sourceController(GetPartFactory().NewSourceController(itemType))
{
    SourceController = m_sourceController.get();
    AddSubController(SourceController);
}

// Defaulted here because the header just forward-declares TSourceController, and unique_ptr needs
// the complete type to delete it.
T1ItemSourceSetController::~T1ItemSourceSetController() = default;

void T1ItemSourceSetController::SetModel(TDataConvertModel* model)
{
    // The base call comes first: it fills SourceSetOptions, which the next line reads.
    TSourceSetController::SetModel(model);
    SourceController->SetModel(SourceSetOptions->SourceOptions.get());
}

void T1ItemSourceSetController::InitUIForSubControllers()
{
    SourceController->SetUIPackage(UIPackage);
}

TNItemSourceSetController::TNItemSourceSetController(const QString& itemType, const QString& setType)
    : TSourceSetController(itemType), SetType(setType),
      ChoiceController(GetPartFactory().NewSourceSetChoiceController(itemType))
{
    AddSubController(ChoiceController.get());
    // Other item types leave SourceController null, hence the null tests in SetModel and
    // InitUIForSubControllers. ChoiceChanged needs no test because OnChange is connected to it in
    // this branch alone.
    if (IsFileItemType(ItemType)) {
        ChoiceController->OnChange = [this](QObject* sender) { ChoiceChanged(sender); };
        m_sourceController = GetPartFactory().NewSourceController(itemType);
        SourceController = m_sourceController.get();
        SourceController->SetSetType(SetType);
        AddSubController(SourceController);
    }
}

TNItemSourceSetController::~TNItemSourceSetController() = default;

void TNItemSourceSetController::SetModel(TDataConvertModel* model)
{
    TSourceSetController::SetModel(model);
    NItemSourceSetOptions = TRttiUtil::CheckedCast<TNItemSourceSetOptions>(model);
    ChoiceController->SetModel(NItemSourceSetOptions->ChoiceOptions.get());
    if (SourceController)
        SourceController->SetModel(NItemSourceSetOptions->SourceOptions.get());
}

void TNItemSourceSetController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TNItemSourceSetUIPackage>(UIPackage);
    ChoiceController->SetUIPackage(package->ChoicePackage.get());
    if (SourceController)
        SourceController->SetUIPackage(package->SourcePackage.get());
}

void TNItemSourceSetController::ChoiceChanged(QObject*)
{
    SourceController->SetSourceName(NItemSourceSetOptions->ChoiceOptions->GetFirstItem());
}
