/*
 * Opens the main window's small dialogs on its parent widget. The automatic start-task route
 * checks the saved setting and a per-factory flag, then goes through the same ShowStartTask as a
 * direct call, which leaves the flag alone.
 */
#include "app/startup/UDialogFactory.h"

#include "app/startup/UAboutBoxDialog.h"
#include "app/startup/UAppSettings.h"
#include "app/startup/UStartTaskDlg.h"
#include "core/dialogs/UDialogs.h"
#include "core/ui/UNotifyUpdateDlg.h"

TDialogFactory::TDialogFactory(IStartTaskActions& actions, QWidget* parent) : m_actions(actions), m_parent(parent) {}

void TDialogFactory::ShowStartTaskOnce()
{
    if (!TAppSettings::ShowLaunch || StartTaskShown)
        return;
    ShowStartTask();
    StartTaskShown = true;
}

void TDialogFactory::ShowStartTask()
{
    TStartTaskDlg dialog(m_actions, m_parent);
    Dialogs().ShowModal(dialog);
}

void TDialogFactory::ShowAboutBox()
{
    TAboutBoxDialog about;
    about.ProductName = QStringLiteral(LVX_PRODUCT_NAME);
    about.Execute(m_parent);
}

void TDialogFactory::CheckUpdate()
{
    TNotifyUpdateDlg::CheckUpdate();
}
