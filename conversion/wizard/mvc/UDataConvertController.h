#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"
#include "conversion/wizard/mvc/UNotifyEventMap.h"
#include "core/rtti/UObject.h"
#include "platform/Exception.h"

#include <memory>
#include <vector>

class TDataConvertModel;
class TPartUIPackage;

// A controller step that failed: its message is the step's ("Can not load
// session"), Cause the message of the failure that started it deep in the
// tree ("Target DB Table: "T1" not exists."), which is what a user is told.
class TControllerStepFailure : public Exception {
public:
    TControllerStepFailure(const QString& message, QString cause) : Exception(message), Cause(std::move(cause)) {}

    QString Cause;
};

// The message that started a failure: a step failure's Cause, else the
// failure's own message.
QString FailureCause(const std::exception& e);

// The controller of one area of a wizard page: it edits one option model
// through one view and may have sub-controllers for the parts of its area.
//
// Protocol: SetModel first (the model exists before the package), then
// SetUIPackage (InitUI makes the view, the view's change event becomes
// ViewChanged, InitUIForSubControllers hands the children their packages).
// LoadSessionOptions copies the models into the views, this controller
// first; SaveSessionOptions copies the views into the models, children
// first; Validate asks the view, this controller, then each child.
class TDataConvertController : public TObject {
    LVX_CLASS(TDataConvertController)
public:
    TDataConvertController() = default;
    ~TDataConvertController() override;
    TDataConvertController(const TDataConvertController&) = delete;
    TDataConvertController& operator=(const TDataConvertController&) = delete;

    // Set by whoever listens: the parent controller or the view configuration.
    TNotifyEvent OnChange;
    // Not owned.
    TPartUIPackage* UIPackage = nullptr;
    // Not owned: the session owns its models.
    TDataConvertModel* Model = nullptr;
    // Made by InitUI; none for a controller without controls of its own.
    std::unique_ptr<TDataConvertView> View;
    // The children, in load order; not owned: a subclass that makes
    // children keeps and frees them itself.
    std::vector<TDataConvertController*> SubControllers;

    // --- Virtual operations
    // This controller's own view or controls into its model.
    virtual void DoSaveSessionOptions() {}
    // This controller's model into its own view or controls.
    virtual void DoLoadSessionOptions() {}
    // Runs as soon as the package is stored: take the controls, make View.
    virtual void InitUI(TPartUIPackage* package) {}
    // Hands each child its package (SetUIPackage). The base raises when
    // there are children: a controller with children says how they get theirs.
    virtual void InitUIForSubControllers();
    // Checks beyond the view.
    virtual bool DoValidate() { return true; }
    // Subclasses call the base, cast to their option class and pass the
    // parts of the model on to their children.
    virtual void SetModel(TDataConvertModel* model) { Model = model; }
    // Input that reaches the model only on the user's word (a query typed,
    // not yet shown) is taken now, with the change it brings, as when the
    // page is left forward; input already taken is left alone, so nothing
    // runs twice. The base asks each child.
    virtual void ApplyPendingInput();

    void SetUIPackage(TPartUIPackage* package);
    // A failure anywhere is logged with this class's name and raised again
    // as "Can not load session".
    void LoadSessionOptions();
    // The same with "Can not save session".
    void SaveSessionOptions();
    bool Validate();
    // When a listener is set: the model's AfterLoad, then OnChange.
    void NotifyChange(QObject* sender);
    // The view's change: this controller's own save step, then NotifyChange.
    void ViewChanged(QObject* sender);
    void SaveSessionOptionsAndNotify();

protected:
    // A handler that calls ViewChanged: children and views report here.
    TNotifyEvent ViewChangedHandler();
    // Appends a child, in load order, whose changes report here.
    void AddSubController(TDataConvertController* child);
};
