/*
 * Turns the events of one item's conversion into bar positions, label texts and log lines. OnStart
 * sets the scale and the refresh step from the status's total, OnRecord moves the bar, and OnEnd
 * fixes the last position and prints the summary line. OnItemResult then greys the bar if the item
 * did not get through. The text and step helpers are static and work from their arguments alone.
 */
#include "conversion/engine/UProgressConvertOutputer.h"

#include "conversion/engine/UConvertStatus.h"
#include "conversion/engine/UGUIProgressMonitor.h"
#include "core/text/UTimeUtil.h"

#include <QPlainTextEdit>

TProgressConvertOutputer::TProgressConvertOutputer() : Monitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressConvertOutputer::~TProgressConvertOutputer() = default;

void TProgressConvertOutputer::SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel,
                                           QLabel* percentLabel, QPlainTextEdit* memo)
{
    Monitor->SetControls(progressBar, messageLabel, notifyLabel, percentLabel);
    m_memo = memo;
}

void TProgressConvertOutputer::Start()
{
    // The memo is held by a QPointer, which turns null when the widget is destroyed; the later
    // lines then go to the log alone.
    if (m_memo)
        m_memo->clear();
    Monitor->Reset();
}

void TProgressConvertOutputer::Print(const QString& text)
{
    if (m_memo)
        m_memo->appendPlainText(text);
    TConvertOutputer::Print(text);
}

void TProgressConvertOutputer::OnError(TConvertStatus& sender)
{
    PrintError(sender.ErrorMessage);
}

void TProgressConvertOutputer::OnStart(TConvertStatus& sender)
{
    // The clock starts again and the grey is taken off here, so an item does not inherit the look
    // of a failed one before it.
    Monitor->StartTick = GetTickCountMs();
    Monitor->SetCutShort(false);
    Monitor->SetTotal(sender.TotalRows);
    SetRefreshStep(sender.TotalRows);
    Monitor->Progress(0);
}

// The bar follows the rows gone through, rejected ones too: it measures how
// far the run got, and the time left is reckoned from it.
void TProgressConvertOutputer::OnRecord(TConvertStatus& sender)
{
    Monitor->Progress(sender.RowsGoneThrough());
}

void TProgressConvertOutputer::OnEnd(TConvertStatus& sender)
{
    // The engine may have fixed the total at the end.
    Monitor->SetTotal(sender.TotalRows);
    Monitor->SetPosition(sender.RowsGoneThrough());
    // Also where the rows read differ from the count made before.
    if (sender.ReachedEnd)
        Monitor->ShowWentThrough();
    const QString line = EndOfItemLine(sender);
    Monitor->SetMessage(line);
    Print(line);
    const QString notice = NoticeText(sender);
    if (!notice.isEmpty())
        Monitor->SetNotify(notice);
}

void TProgressConvertOutputer::OnItemResult(const QString& result)
{
    const bool failed = result == QStringLiteral("Failed");
    // Without a Status there is no proof that the end was reached, so the item counts as cut
    // short. A "Failed" that comes after the end greys the bar too, but keeps the summary OnEnd
    // put in the message.
    if (failed || !Status || !Status->ReachedEnd)
        Monitor->SetCutShort(true);
    // The last progress line (its time remaining) would stay otherwise.
    if (failed && Status && !Status->ReachedEnd)
        Monitor->SetMessage(QStringLiteral("Convert Failed"));
}

void TProgressConvertOutputer::SetRefreshStep(int totalRows)
{
    Monitor->SetStep(RefreshStep(totalRows));
}

int TProgressConvertOutputer::RefreshStep(int totalRows)
{
    if (totalRows < 100)
        return 1;
    // Rounded up, so that there are never more than 100 steps: 100 rows give 1, 150 rows give 2
    // (75 updates), 10000 rows give 100.
    if (totalRows <= 10000)
        return (totalRows + 99) / 100;
    return 100;
}

QString TProgressConvertOutputer::EndOfItemLine(const TConvertStatus& status)
{
    QString line = QString::number(status.ConvertedRows) + QStringLiteral(" records") +
                   QStringLiteral(",    Elapsed: ") + FormatElapsedTime(status.GetElapsed());
    if (!status.SourceName.isEmpty() && !status.DestName.isEmpty())
        line += QStringLiteral(".    ") + status.SourceName + QStringLiteral(",    ") + status.DestName;
    line += QStringLiteral(".    ");
    if (status.ErrorCount > 0)
        line += QString::number(status.ErrorCount) + QStringLiteral(" rows can not convert.");
    // The gap is added only between two counts: 2 errors and 3 unmatched rows give "2 rows can not
    // convert.    3 rows matched no target row."
    if (status.UnmatchedRows > 0)
        line += (status.ErrorCount > 0 ? QStringLiteral("    ") : QString()) + QString::number(status.UnmatchedRows) +
                QStringLiteral(" rows matched no target row.");
    return line;
}

QString TProgressConvertOutputer::NoticeText(const TConvertStatus& status)
{
    QString notice = status.ErrorMessage.isEmpty() ? QString() : QStringLiteral("Error, please see log.    ");
    return notice + status.Message;
}
