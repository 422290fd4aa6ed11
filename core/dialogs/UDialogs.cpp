/*
 * Routes messages, questions and modal dialogs to one installed implementation, which SetDialogs
 * can exchange at run time. The free functions are shorthands that fetch the current
 * implementation on each call, so an exchange affects the next message.
 */
#include "core/dialogs/UDialogs.h"

#include <QWidget>

#include "core/log/ULog.h"

#include <QDialog>

namespace {
std::unique_ptr<IDialogs>& Installed()
{
    // Created on first use with the log-only version, so a message before any SetDialogs call has
    // somewhere to go.
    static std::unique_ptr<IDialogs> dialogs = std::make_unique<TLogOnlyDialogs>();
    return dialogs;
}
} // namespace

int IDialogs::ShowModal(QDialog& dialog)
{
    return dialog.exec();
}

TModalResult TLogOnlyDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                         TMsgDlgType type)
{
    LogInfo(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    switch (buttons) {
    case TMsgButtons::Ok: return mrOk;
    case TMsgButtons::OkCancel: return mrCancel;
    case TMsgButtons::YesNo: return mrNo;
    case TMsgButtons::YesNoCancel: return mrCancel;
    }
    // Reached only for a value outside the enumeration.
    return mrNone;
}

void TLogOnlyDialogs::ShowExceptionReport(const QString& message)
{
    LogDebug(QStringLiteral("Exception report: ") + message);
}

int TLogOnlyDialogs::ShowModal(QDialog& dialog)
{
    LogInfo(QStringLiteral("Not shown: ") + dialog.windowTitle());
    return QDialog::Rejected;
}

IDialogs& Dialogs()
{
    // The reference is valid only as long as this implementation stays alive, so fetch it again
    // after a SetDialogs call.
    return *Installed();
}

std::unique_ptr<IDialogs> SetDialogs(std::unique_ptr<IDialogs> dialogs)
{
    // After the swap the parameter holds the previous implementation, which the caller receives
    // and can install again later.
    std::swap(Installed(), dialogs);
    // A null argument installs the log-only version, so Dialogs() has an object to dereference.
    if (!Installed())
        Installed() = std::make_unique<TLogOnlyDialogs>();
    return dialogs;
}

void ShowMessage(const QString& text)
{
    Dialogs().MessageBox(text, QString(), TMsgButtons::Ok, TMsgDlgType::mtInformation);
}

bool RefuseInput(QWidget& control, const QString& message)
{
    ShowMessage(message);
    // The focus moves only after the message box has closed, so the user lands on the field to
    // correct.
    control.setFocus();
    return false;
}

bool AskYesNo(const QString& text, const QString& caption)
{
    // Anything but mrYes counts as no, including a box closed without an answer.
    return Dialogs().MessageBox(text, caption, TMsgButtons::YesNo, TMsgDlgType::mtConfirmation) == mrYes;
}

void ShowExceptionReport(const QString& message)
{
    Dialogs().ShowExceptionReport(message);
}
