/*
 * Makes the logon dialog and passes it both logon pointers and the batch type, before the base
 * adds filter and paths.
 */
#include "conversion/batch/ULogonBatchFileCreator.h"

#include "conversion/batch/ULogonBatchFileCreateDlg.h"
#include "conversion/batch/ULogonBatchOptions.h"

std::unique_ptr<TBatchFileCreateDlg> TLogonBatchFileCreator::CreateDialog()
{
    auto dialog = std::make_unique<TLogonBatchFileCreateDlg>();
    dialog->LogonOptions().SourceLogon = SourceLogon;
    dialog->LogonOptions().TargetLogon = TargetLogon;
    dialog->SetBatchType(BatchType);
    return dialog;
}
