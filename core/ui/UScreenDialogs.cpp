/*
 * Puts the program's message boxes and exception reports on screen with Qt. MessageBox translates
 * the program's own button and type values into Qt's, runs the box and translates the pressed
 * button back, so callers do not handle Qt's values. ShowExceptionReport falls back on MessageBox
 * when the report dialog fails.
 */
#include "core/ui/UScreenDialogs.h"

#include "core/log/ULog.h"
#include "core/ui/UExceptionReportDlg.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons ButtonsOf(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok: return QMessageBox::Ok;
    case TMsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TMsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

TModalResult ResultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    // Any result that is not one of the four offered buttons counts as a cancel, never as consent.
    default: return mrCancel;
    }
}

} // namespace

TModalResult TScreenDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                        TMsgDlgType type)
{
    const QString title = caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
    QMessageBox box(IconOf(type), title, text, ButtonsOf(buttons), QApplication::activeWindow());
    // Texts from outside (a server's error) are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    return ResultOf(box.exec());
}

void TScreenDialogs::ShowExceptionReport(const QString& message)
{
    try {
        TExceptionReportDlg::ShowReport(message);
    } catch (const std::exception& e) {
        // The log gets the reason why the report failed, while the box shows the message that was
        // to be reported.
        LogError(QStringLiteral("The exception report failed: ") + ExceptionMessage(e));
        MessageBox(message, QStringLiteral("Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
    }
}
