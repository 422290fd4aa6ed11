#pragma once

#include "core/ui/UTextViewDlg.h"

// "Text": one long value of a result grid (a large text, or bytes as
// hexadecimal digits), read-only, shown modally over its window.
class TTextViewerForm : public TTextViewDlg {
    Q_OBJECT
public:
    explicit TTextViewerForm(QWidget* parent = nullptr);

    // Shows the text modally (through the dialog interface).
    void ShowText(const QString& text);
};
