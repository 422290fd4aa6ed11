#pragma once

#include "conversion/batch/UBatchFileCreator.h"

#include <QString>

class TLogonOption;

// Opens the batch dialog that writes both logons into the session file.
class TLogonBatchFileCreator : public TBatchFileCreator {
    LVX_CLASS(TLogonBatchFileCreator)
public:
    // "task" makes the session argument a task file; left empty by the application.
    QString BatchType;
    // The application's two logons; not owned.
    TLogonOption* SourceLogon = nullptr;
    TLogonOption* TargetLogon = nullptr;

protected:
    std::unique_ptr<TBatchFileCreateDlg> CreateDialog() override;
};
