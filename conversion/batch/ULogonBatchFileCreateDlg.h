#pragma once

#include "conversion/batch/UBatchFileCreateDlg.h"

class TLogonBatchOptions;

// The batch dialog of a product with two database logons: it shows both
// (password hidden) and writes them into the session file with the script.
class TLogonBatchFileCreateDlg : public TBatchFileCreateDlg {
    Q_OBJECT
public:
    explicit TLogonBatchFileCreateDlg(QWidget* parent = nullptr);

    TLogonBatchOptions& LogonOptions() const;

    // Fills the logon labels (" (Source DB)", " (Target DB)" after a known
    // kind), then shows the dialog modally.
    bool Execute() override;
};
