#pragma once

#include "core/UDialogs.h"

#include <QStringList>

// Keeps every message box text and answers OK; the other dialogs behave as
// the log-only interface's.
class TRecordingDialogs : public TLogOnlyDialogs {
public:
    explicit TRecordingDialogs(QStringList& shown) : m_shown(shown) {}
    TModalResult MessageBox(const QString& text, const QString&, TMsgButtons, TMsgDlgType) override
    {
        m_shown << text;
        return mrOk;
    }

private:
    QStringList& m_shown;
};
