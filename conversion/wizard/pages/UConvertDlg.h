#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The convert page, where the run happens: the item progress ("lblNotify",
// "pbConvert", "lblPercent", "lblMessage") and the output memo
// "memOutput", with "btnBack", "btnStop", "btnClose", "btnSaveConfig" and
// "btnView" (no Next). Idle, Stop is disabled; running (between
// EnterRunningState and LeaveRunningState) only Stop is enabled, and Stop,
// heard once, disables itself and enables Close while the run winds down.
// Escape does what Close does; the window's close box closes without its
// question.
//
// A close asked for while the run is on the stack (the close box, Escape,
// Close) waits, and the output says so at once: the wizard calls
// ProceedWithDeferredClose once the run has returned, which asks the user,
// over the run's counts, whether the wizard closes now; Yes closes it as it
// was asked for, No keeps it open.
class TConvertDlg : public TWizardDlg {
    Q_OBJECT
public:
    using TCanCloseEvent = std::function<void(TWizardDlg* sender, bool& canClose)>;

    TPageEvent OnStop;
    TPageEvent OnSaveConfig;
    TCanCloseEvent OnCanClose;
    TPageEvent OnView;

    QPointer<QLabel> lblNotify;
    QPointer<QProgressBar> pbConvert;
    QPointer<QLabel> lblPercent;
    QPointer<QLabel> lblMessage;
    QPointer<QPlainTextEdit> memOutput;
    QPointer<QPushButton> btnBack;
    QPointer<QPushButton> btnStop;
    QPointer<QPushButton> btnClose;
    QPointer<QPushButton> btnSaveConfig;
    QPointer<QPushButton> btnView;

    virtual void EnterRunningState();
    virtual void LeaveRunningState();
    bool IsRunning() const { return m_running; }

    // The window's close box: closes without asking OnCanClose.
    bool ClosePage() override;
    // Escape: the Close button.
    void EscapePage() override { CloseClick(); }
    // The Close button: OnCanClose may keep the page open.
    void CloseClick();
    void StopClick();
    // Carries out a close asked for during the run once the user agrees;
    // nothing when none was asked for.
    void ProceedWithDeferredClose();

protected:
    // The controls, with the set progress between the item progress and the
    // output when asked for.
    TConvertDlg(bool withSetProgress, QWidget* parent);

private:
    enum class TDeferredClose { None, CloseBox, CloseButton };

    // Keeps the close for after the run; the first says so in the output.
    void DeferClose(TDeferredClose close);

    bool m_running = false;
    TDeferredClose m_deferredClose = TDeferredClose::None;
};

// The convert page of one item.
class TOutputDlg : public TConvertDlg {
    Q_OBJECT
public:
    explicit TOutputDlg(QWidget* parent = nullptr);
};

// The convert page of a set: also the set's progress ("lblBatchNotify",
// "pbBatch", "lblBatchPercent", "lblBatchMessage").
class TOutputAllDlg : public TConvertDlg {
    Q_OBJECT
public:
    explicit TOutputAllDlg(QWidget* parent = nullptr);

    QPointer<QLabel> lblBatchNotify;
    QPointer<QProgressBar> pbBatch;
    QPointer<QLabel> lblBatchPercent;
    QPointer<QLabel> lblBatchMessage;
};
