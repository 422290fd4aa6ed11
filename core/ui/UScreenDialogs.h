#pragma once

#include "core/dialogs/UDialogs.h"

// The dialogs of the window mode: message boxes on screen, modal dialogs
// run with exec(), the exception report in its dialog. Installed when the
// window mode starts.
class TScreenDialogs : public IDialogs {
public:
    TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                            TMsgDlgType type) override;
    // A report that fails itself is logged and its message shown in a plain
    // box: it runs in the hook of the event loop, which nothing may leave.
    void ShowExceptionReport(const QString& message) override;
};
