/*
 * Echoes message boxes and exception reports to stderr and the "cmdline" log, then leaves the
 * result to TLogOnlyDialogs.
 */
#include "core/UCmdLineDialogs.h"

#include "core/ULog.h"

#include <cstdio>

TModalResult TCmdLineDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                         TMsgDlgType type)
{
    // Caption "Copy" with text "Done" is reported as "Copy: Done".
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
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // Pushes the line out now, even where stderr is buffered.
    std::fflush(stderr);
    TLog::GetLogger(QStringLiteral("cmdline"))->LogError(text);
}
