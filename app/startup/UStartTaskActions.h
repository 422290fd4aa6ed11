#pragma once

#include <QString>

// What the start-task dialog asks of the main window, by convert type
// ("TableToTable", "QueryToTable", "TableSetToTableSet", "TableSetToTable").
// The main window implements it; the dialog never reaches the window itself.
class IStartTaskActions {
public:
    virtual ~IStartTaskActions() = default;
    // Runs the copy wizard of the type (actWizardTableExecute and its kin).
    virtual void StartWizard(const QString& convertType) = 0;
    // Lets the user choose a saved session of the type and opens its wizard
    // (actOpenTableSessionExecute and its kin).
    virtual void ChooseSession(const QString& convertType) = 0;
    // Opens the session file in the wizard of the type (OpenTableSession
    // and its kin).
    virtual void OpenSession(const QString& convertType, const QString& fileName) = 0;
};
