/*
 * Adds error reporting to the log-only dialogs: each message goes through Report first, then to
 * the base class, which logs it again and picks the answer.
 */
#include "core/dialogs/UCmdLineDialogs.h"

#include "core/log/ULog.h"
#include "core/log/UStdErrLogAppender.h"

TModalResult TCmdLineDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                         TMsgDlgType type)
{
    Report(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    return TLogOnlyDialogs::MessageBox(text, caption, buttons, type);
}

void TCmdLineDialogs::ShowExceptionReport(const QString& message)
{
    Report(message);
    TLogOnlyDialogs::ShowExceptionReport(message);
}

void TCmdLineDialogs::Report(const QString& text)
{
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    // With a standard error appender attached, the LogError call below already writes there, and a
    // direct write would repeat the line.
    if (!TStdErrLogAppender::IsAttachedTo(*cmdline))
        TStdErrLogAppender::WriteLine(text);
    cmdline->LogError(text);
}
