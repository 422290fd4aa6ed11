#pragma once

#include "conversion/engine/UConvertOutputer.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TGUIProgressMonitor;

// The outputer of the window mode: every line goes to the convert page's
// memo (when there is one) and to the run's log file; the record progress
// drives the page's bar and labels through the monitor.
class TProgressConvertOutputer : public TConvertOutputer {
    LVX_CLASS(TProgressConvertOutputer)
public:
    TProgressConvertOutputer();
    ~TProgressConvertOutputer() override;

    const std::unique_ptr<TGUIProgressMonitor> Monitor;

    // None is owned; the memo may be absent.
    void SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel, QLabel* percentLabel,
                     QPlainTextEdit* memo);
    // Clears the memo and resets the monitor.
    void Start() override;
    // A new line of the memo, then the log file.
    void Print(const QString& text) override;

    void OnError(TConvertStatus& sender) override;
    void OnMessage(TConvertStatus&) override {}
    void OnStart(TConvertStatus& sender) override;
    void OnEnd(TConvertStatus& sender) override;
    void OnRecord(TConvertStatus& sender) override;
    // An item cut short (stopped, beyond the error limit, failed) greys the
    // bar where it got; one that went through has filled it at its end.
    void OnItemResult(const QString& result) override;

    void SetRefreshStep(int totalRows);
    // About 100 screen updates an item: every record below 100 rows (and
    // for an unknown count), every hundredth of the total up to 10000 rows,
    // every 100 records above.
    static int RefreshStep(int totalRows);
    // "n records,    Elapsed: hh:mm:ss.    source,    dest.    k rows can not convert."
    static QString EndOfItemLine(const TConvertStatus& status);
    // "Error, please see log.    " when an error was reported, then the
    // status's message (the error limit).
    static QString NoticeText(const TConvertStatus& status);

private:
    QPointer<QPlainTextEdit> m_memo;
};
