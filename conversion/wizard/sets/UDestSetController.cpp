/*
 * Connects a destination set's controllers to its session options and to the source set. SetModel
 * hands the set's options down to the item or container controller, and InitUIForSubControllers
 * then hands down the UI package. A source change arrives through SourceSetChanged. The one-item
 * form relies on a source stored earlier, while the many-item form looks it up at each call.
 */
#include "conversion/wizard/sets/UDestSetController.h"

#include "conversion/session/UDestSetContainOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/sets/UDestController.h"
#include "conversion/wizard/sets/UDestSetContainController.h"
#include "conversion/wizard/sets/UNItemDestSetUIPackage.h"
#include "core/rtti/URttiUtil.h"

// The base takes the model before the cast is checked, so a cast error leaves the base already
// holding the rejected model.
void TDestSetController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    DestSetOptions = TRttiUtil::CheckedCast<TDestSetOptions>(model);
}

T1ItemDestSetController::T1ItemDestSetController(const QString& itemType)
    : TDestSetController(itemType), DestController(GetPartFactory().NewDestController(itemType))
{
    AddSubController(DestController.get());
}

// Defined here because the header only forward-declares TDestController, and unique_ptr needs the
// complete type to delete it.
T1ItemDestSetController::~T1ItemDestSetController() = default;

void T1ItemDestSetController::SetModel(TDataConvertModel* model)
{
    TDestSetController::SetModel(model);
    // DestSetOptions is set by the base call above, so that call must stay first.
    DestController->SetModel(DestSetOptions->DestOptions.get());
}

void T1ItemDestSetController::InitUIForSubControllers()
{
    DestController->SetUIPackage(UIPackage);
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions* sourceSetOptions)
{
    TDestSetController::SetSourceSetOptions(sourceSetOptions);
    // SourceSetChanged carries no source, so the item controller must get its own here first. A
    // null set clears it to null.
    DestController->SetSourceOptions(sourceSetOptions ? sourceSetOptions->SourceOptions.get() : nullptr);
}

void T1ItemDestSetController::SourceSetChanged(QObject*)
{
    DestController->SourceChanged();
}

void T1ItemDestSetController::ShowDestData(QObject*)
{
    DestController->ShowDestData();
}

TNItemDestSetController::TNItemDestSetController(const QString& itemType)
    : TDestSetController(itemType), ContainController(GetPartFactory().NewDestSetContainController(itemType)),
      DestController(GetPartFactory().NewDestController(itemType))
{
    // Only the container controller becomes a child.
    AddSubController(ContainController.get());
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::SetModel(TDataConvertModel* model)
{
    TDestSetController::SetModel(model);
    // This cast is narrower than the base's: a model that is a plain TDestSetOptions passes there
    // and fails here.
    NItemDestSetOptions = TRttiUtil::CheckedCast<TNItemDestSetOptions>(model);
    ContainController->SetModel(NItemDestSetOptions->ContainOptions.get());
    // The item controller needs its options even without a package, because ShowDestData works
    // through it.
    DestController->SetModel(NItemDestSetOptions->DestOptions.get());
}

void TNItemDestSetController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TNItemDestSetUIPackage>(UIPackage);
    ContainController->SetUIPackage(package->ContainPackage.get());
}

void TNItemDestSetController::SourceSetChanged(QObject*)
{
    // Without a source set the container is told null, so its SourceChanged must accept that.
    ContainController->SourceChanged(SourceSetOptions ? SourceSetOptions->SourceOptions.get() : nullptr);
}

void TNItemDestSetController::ShowDestData(QObject*)
{
    DestController->ShowDestData();
}
