#pragma once

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;

// "Log": the program's debug log as it stands in memory.
class TLogViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogViewerForm(QWidget* parent = nullptr);

    // The whole debug log into the memo.
    void LoadLog();

    QPointer<QPlainTextEdit> memLog;
};
