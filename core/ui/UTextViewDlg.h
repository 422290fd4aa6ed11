#pragma once

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;

// A read-only window that shows a text file as it was written (a batch
// script after it was made), with a Close button.
class TTextViewDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTextViewDlg(QWidget* parent = nullptr);

    // Title and content from the file; raises when it cannot be read.
    void LoadFile(const QString& fileName);
    QPlainTextEdit* Text() const;

    // Shows the file modally through the dialog interface.
    static void ShowFile(const QString& fileName, QWidget* parent = nullptr);

private:
    QPointer<QPlainTextEdit> m_text;
};
