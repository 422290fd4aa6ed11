#include "conversion/batch/UBatchFileCreator.h"

#include "conversion/batch/UBatchFileCreateDlg.h"

bool TBatchFileCreator::Execute()
{
    return CreateDialog()->Execute();
}

bool TBatchFileCreator::ExecuteForSession(const QString& sessionFile)
{
    std::unique_ptr<TBatchFileCreateDlg> dialog = CreateDialog();
    dialog->SetSessionFile(sessionFile);
    return dialog->Execute();
}
