#pragma once

#include "core/rtti/UObject.h"

#include <memory>

class TBatchFileCreateDlg;

// Opens the "Create Batch File" dialog of the product, for no session
// (Tools > Create Batch File) or for one just saved.
class TBatchFileCreator : public TObject {
    LVX_CLASS(TBatchFileCreator)
public:
    ~TBatchFileCreator() override = default;

    // The file filters of the dialog's session box (stored form: "text|pattern"
    // pairs joined by "|"), the sessions' own.
    QString SessionFilter;

    // True when a script was written.
    bool Execute();
    bool ExecuteForSession(const QString& sessionFile);

protected:
    virtual std::unique_ptr<TBatchFileCreateDlg> CreateDialog() = 0;

private:
    std::unique_ptr<TBatchFileCreateDlg> NewDialog();
};
