/*
 * Builds the product's dialog through CreateDialog, gives it the session filter and runs it
 * modally. Each call gets a new dialog, destroyed once its result is known.
 */
#include "conversion/batch/UBatchFileCreator.h"

#include "conversion/batch/UBatchFileCreateDlg.h"

std::unique_ptr<TBatchFileCreateDlg> TBatchFileCreator::NewDialog()
{
    std::unique_ptr<TBatchFileCreateDlg> dialog = CreateDialog();
    dialog->SetSessionFilter(SessionFilter);
    return dialog;
}

bool TBatchFileCreator::Execute()
{
    return NewDialog()->Execute();
}

bool TBatchFileCreator::ExecuteForSession(const QString& sessionFile)
{
    std::unique_ptr<TBatchFileCreateDlg> dialog = NewDialog();
    dialog->SetSessionFile(sessionFile);
    return dialog->Execute();
}
