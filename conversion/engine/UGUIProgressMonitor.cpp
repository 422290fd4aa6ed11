/*
 * Turns row positions into a bar, a percent and a message. SetTotal comes before the positions,
 * because whether the total is known decides how the bar's range behaves in all that follow. While
 * rows run, Progress updates the display; SetPosition, ShowWentThrough or SetCutShort then settle
 * how it ends. The setters store each value before passing it to a control that is there.
 */
#include "conversion/engine/UGUIProgressMonitor.h"

#include "core/text/UTimeUtil.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

void ShowText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setToolTip(text);
    label->repaint();
}

} // namespace

void TGUIProgressMonitor::SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel,
                                      QLabel* percentLabel)
{
    m_progressBar = progressBar;
    m_messageLabel = messageLabel;
    m_notifyLabel = notifyLabel;
    m_percentLabel = percentLabel;
    if (progressBar) {
        progressBar->setMinimum(0);
        m_barMaximum = progressBar->maximum();
    }
    if (notifyLabel) {
        QPalette palette = notifyLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        notifyLabel->setPalette(palette);
    }
    // Set before Progress runs, which puts this word into its message.
    UnitWord = QStringLiteral("records");
    Reset();
}

void TGUIProgressMonitor::SetBarMaximum(int maximum)
{
    m_barMaximum = maximum;
    if (m_progressBar)
        m_progressBar->setMaximum(maximum);
}

void TGUIProgressMonitor::SetPercent(const QString& text)
{
    m_percentText = text;
    if (m_percentLabel) {
        m_percentLabel->setText(text);
        m_percentLabel->repaint();
    }
}

void TGUIProgressMonitor::SetTotal(int total)
{
    Total = total;
    UnknownTotal = total == -1;
    // A bar without room shows Qt's busy animation: an empty item keeps a
    // still, empty bar instead.
    SetBarMaximum(UnknownTotal ? 0 : std::max(total, 1));
}

void TGUIProgressMonitor::SetBarPosition(int position)
{
    // With an unknown total the range stays one ahead of the position, such as 300 of 301, so the
    // bar never looks finished while rows still come.
    if (UnknownTotal)
        SetBarMaximum(position + 1);
    // A position past the range, such as 120 of 100, shows as a full bar.
    m_barPosition = std::clamp(position, 0, std::max(0, m_barMaximum));
    if (m_progressBar) {
        m_progressBar->setValue(m_barPosition);
        m_progressBar->repaint();
    }
}

void TGUIProgressMonitor::Progress(int position)
{
    if (position % Step != 0)
        return;
    SetBarPosition(position);
    if (Total > 0)
        SetPercent(PercentText(position, Total));
    SetMessage(ProgressText(position, UnitWord, Total, GetTickCountMs() - StartTick));
}

void TGUIProgressMonitor::SetPosition(int position)
{
    SetBarPosition(position);
    // Takes back the one step of room SetBarPosition left: at 250 the range shrinks from 251 to
    // 250 and the bar is full. At 0 the range stays 1, which avoids the busy animation.
    if (UnknownTotal)
        SetBarMaximum(std::max(position, 1));
    if (Total > 0)
        SetPercent(PercentText(position, Total));
}

void TGUIProgressMonitor::ShowWentThrough()
{
    // An unknown total has its bar filled by SetPosition already.
    if (UnknownTotal)
        return;
    // Goes by the range, not the last position, so a bar left at 98 of 100 still fills. A total of
    // 0 has the range 1 and fills too, but gets no percent.
    SetBarPosition(m_barMaximum);
    if (Total > 0)
        SetPercent(PercentText(Total, Total));
}

void TGUIProgressMonitor::SetCutShort(bool cutShort)
{
    m_cutShort = cutShort;
    if (m_progressBar) {
        m_progressBar->setEnabled(!cutShort);
        m_progressBar->repaint();
    }
}

void TGUIProgressMonitor::Reset()
{
    // The range and Total stay as they were; only SetTotal changes both.
    SetCutShort(false);
    m_barPosition = 0;
    if (m_progressBar) {
        m_progressBar->setValue(0);
        m_progressBar->repaint();
    }
    m_messageText.clear();
    m_notifyText.clear();
    ShowText(m_messageLabel, QString());
    ShowText(m_notifyLabel, QString());
    SetPercent(QString());
}

void TGUIProgressMonitor::SetNotify(const QString& text)
{
    m_notifyText = text;
    ShowText(m_notifyLabel, text);
}

void TGUIProgressMonitor::SetMessage(const QString& text)
{
    m_messageText = text;
    ShowText(m_messageLabel, text);
}

void TGUIProgressMonitor::AppendMessage(const QString& text)
{
    SetMessage(m_messageText + QStringLiteral("    ") + text);
}
