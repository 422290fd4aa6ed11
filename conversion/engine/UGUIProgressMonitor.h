#pragma once

#include "conversion/io/UProgressMonitor.h"

#include <QPointer>

class QLabel;
class QProgressBar;

// The progress of the convert page: a progress bar and the message, notice
// and percent labels (none owned; any may be absent). What the controls
// show is also kept here, so the monitor works, and can be checked,
// without them. Each change is painted at once: the run keeps the UI
// thread busy between records.
class TGUIProgressMonitor : public TProgressMonitor {
    LVX_CLASS(TGUIProgressMonitor)
public:
    qint32 Total = 0;
    bool UnknownTotal = false;

    // Keeps the controls, colours the notice blue, sets the unit word to
    // "records" and resets.
    void SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel, QLabel* percentLabel);

    // -1 is an unknown total: the bar then follows the position.
    void SetTotal(int total) override;
    // Moves only every Step-th position: bar, percent and the
    // "n records / total records    Elapsed: ...    Remaining: ..." message.
    void Progress(int position) override;
    // The final position; an unknown total fills the bar.
    void SetPosition(int position) override;
    // Also takes the grey of a run cut short off the bar.
    void Reset() override;
    // The end of a run that went through: a full bar.
    void ShowWentThrough();
    // A run that ended short of its end (stopped, failed) keeps the bar
    // where it got, greyed, so it no longer looks like it is going on.
    void SetCutShort(bool cutShort);
    bool CutShort() const { return m_cutShort; }
    void SetNotify(const QString& text) override;
    void SetMessage(const QString& text) override;
    void AppendMessage(const QString& text);
    void SetBarPosition(int position);

    // What the controls show.
    int BarMaximum() const { return m_barMaximum; }
    int BarPosition() const { return m_barPosition; }
    const QString& MessageText() const { return m_messageText; }
    const QString& NotifyText() const { return m_notifyText; }
    const QString& PercentLabelText() const { return m_percentText; }

private:
    void SetBarMaximum(int maximum);
    void SetPercent(const QString& text);

    QPointer<QProgressBar> m_progressBar;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_notifyLabel;
    QPointer<QLabel> m_percentLabel;
    // A new progress bar's range is 0 to 100.
    int m_barMaximum = 100;
    int m_barPosition = 0;
    bool m_cutShort = false;
    QString m_messageText;
    QString m_notifyText;
    QString m_percentText;
};
