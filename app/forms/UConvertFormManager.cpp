#include "app/forms/UConvertFormManager.h"

#include "app/forms/ULogViewerForm.h"
#include "conversion/batch/UTaskListForm.h"
#include "core/dialogs/UDialogs.h"

#include <QMdiArea>

namespace {
// The parent of the modal tool windows, so they open centred on the main window.
QWidget* WindowOf(QMdiArea* area)
{
    return area ? area->window() : nullptr;
}
} // namespace

void TConvertFormManager::ShowTaskList()
{
    TTaskListForm form(WindowOf(MainForm()));
    form.Execute();
}

void TConvertFormManager::ShowLog()
{
    TLogViewerForm form(WindowOf(MainForm()));
    form.LoadLog();
    Dialogs().ShowModal(form);
}
