#pragma once

#include <QString>
#include <memory>

class QDialog;
class QWidget;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation };

// Every message box, question and report of the program goes through this
// one interface, so logic never opens a window itself: the window mode
// installs boxes on screen, the command-line mode and tests their own.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                    TMsgDlgType type) = 0;
    virtual void ShowExceptionReport(const QString& message) = 0;
    // Shows a dialog modally and returns its result (QDialog::Accepted,
    // QDialog::Rejected or what it was done with). On screen: exec().
    virtual int ShowModal(QDialog& dialog);
};

// Shows nothing: writes each message to the "Global" log and gives the
// cautious answer (OK for a notice, Cancel or No for a question). This is
// the installed interface until a mode installs its own.
class TLogOnlyDialogs : public IDialogs {
public:
    TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                            TMsgDlgType type) override;
    void ShowExceptionReport(const QString& message) override;
    // Rejected, with the dialog's title logged.
    int ShowModal(QDialog& dialog) override;
};

IDialogs& Dialogs();
// Installs an implementation and returns the one it replaces.
std::unique_ptr<IDialogs> SetDialogs(std::unique_ptr<IDialogs> dialogs);

// A plain notice with an OK button.
void ShowMessage(const QString& text);
// A Yes/No question; true for Yes.
bool AskYesNo(const QString& text, const QString& caption = QString());
// A failed check of a page: the message, then the focus on the control;
// false, so a check can return it.
bool RefuseInput(QWidget& control, const QString& message);
// The one entry to the exception report.
void ShowExceptionReport(const QString& message);
