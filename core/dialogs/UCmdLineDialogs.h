#pragma once

#include "core/dialogs/UDialogs.h"

// The dialogs of the command-line mode: nothing is shown. Every message and
// exception report goes to the run log (the "cmdline" logger, error level)
// and to standard error, where cron mails it; questions get the cautious
// answer (Cancel, No), so nothing is accepted unattended.
class TCmdLineDialogs : public TLogOnlyDialogs {
public:
    TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                            TMsgDlgType type) override;
    void ShowExceptionReport(const QString& message) override;

    // Writes the line to the run log and to standard error (once, also when
    // the run log's errors go there already).
    static void Report(const QString& text);
};
