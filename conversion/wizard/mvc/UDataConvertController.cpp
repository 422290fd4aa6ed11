/*
 * Drives a tree of controllers through set-up, loading, saving, validation and change reports.
 * Loading goes from parent to children and saving from children to parent. A change climbs the
 * other way through OnChange: each level saves its own part and then tells its listener.
 */
#include "conversion/wizard/mvc/UDataConvertController.h"

#include "core/log/ULog.h"
#include "core/protocols/UDataConvertModel.h"
#include "platform/Exception.h"

#include <functional>

namespace {

// Runs the step; a failure is logged as "Class: " + class + "." + step +
// ", " + message and raised again as the given text, carrying the first
// failure's own message.
void RunLogged(const TDataConvertController& controller, const QString& step, const QString& failure,
               const std::function<void()>& action)
{
    // Child steps run inside the parent's, so one failure is logged once per level on its way up.
    // If a grandchild raises "X", each level throws the step's general text, but FailureCause
    // keeps "X" as the Cause throughout.
    try {
        action();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Class: ") + controller.ClassName() + u'.' + step + QStringLiteral(", ") +
                 ExceptionMessage(e));
        throw TControllerStepFailure(failure, FailureCause(e));
    }
}

} // namespace

QString FailureCause(const std::exception& e)
{
    if (const auto* step = dynamic_cast<const TControllerStepFailure*>(&e))
        return step->Cause;
    return ExceptionMessage(e);
}

TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::InitUIForSubControllers()
{
    // Raising here stops a subclass from leaving its children without controls.
    if (!SubControllers.empty())
        throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

void TDataConvertController::SetUIPackage(TPartUIPackage* package)
{
    UIPackage = package;
    InitUI(package);
    // The view exists only once InitUI has run, so its handler can be attached no earlier; the
    // children come last, when this controller is ready.
    if (View)
        View->OnChange = ViewChangedHandler();
    InitUIForSubControllers();
}

void TDataConvertController::LoadSessionOptions()
{
    RunLogged(*this, QStringLiteral("LoadSessionOptions"), QStringLiteral("Can not load session"), [this] {
        DoLoadSessionOptions();
        for (TDataConvertController* child : SubControllers)
            child->LoadSessionOptions();
    });
}

void TDataConvertController::SaveSessionOptions()
{
    RunLogged(*this, QStringLiteral("SaveSessionOptions"), QStringLiteral("Can not save session"), [this] {
        for (TDataConvertController* child : SubControllers)
            child->SaveSessionOptions();
        DoSaveSessionOptions();
    });
}

void TDataConvertController::ApplyPendingInput()
{
    for (TDataConvertController* child : SubControllers)
        child->ApplyPendingInput();
}

// Stops at the first refusal, so later children are not asked.
bool TDataConvertController::Validate()
{
    if (View && !View->Validate())
        return false;
    if (!DoValidate())
        return false;
    for (TDataConvertController* child : SubControllers) {
        if (!child->Validate())
            return false;
    }
    return true;
}

void TDataConvertController::NotifyChange(QObject* sender)
{
    // Without a listener the model's AfterLoad is skipped as well.
    if (!OnChange)
        return;
    if (Model)
        Model->AfterLoad();
    OnChange(sender);
}

void TDataConvertController::ViewChanged(QObject* sender)
{
    // Saves this controller's own part only, not the children's, and outside RunLogged, so a
    // failure reaches the caller unchanged.
    DoSaveSessionOptions();
    NotifyChange(sender);
}

void TDataConvertController::SaveSessionOptionsAndNotify()
{
    SaveSessionOptions();
    NotifyChange(nullptr);
}

TNotifyEvent TDataConvertController::ViewChangedHandler()
{
    // The handler holds a bare pointer to this controller, which must outlive every call made
    // through it.
    return [this](QObject* sender) { ViewChanged(sender); };
}

void TDataConvertController::AddSubController(TDataConvertController* child)
{
    SubControllers.push_back(child);
    // Replaces any handler the child had.
    child->OnChange = ViewChangedHandler();
}
