/*
 * Turns the events of a batch run into progress on a monitor that counts items, not rows. Start
 * clears the previous run's state, AddItem and SetItemDest name the current item, SetItemStatus
 * counts it as done, and EndRun tells the monitor whether items were left over.
 */
#include "conversion/engine/UProgressBatchOutputer.h"

#include "conversion/engine/UGUIProgressMonitor.h"
#include "core/text/UTimeUtil.h"

TProgressBatchOutputer::TProgressBatchOutputer() : Monitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressBatchOutputer::~TProgressBatchOutputer() = default;

void TProgressBatchOutputer::SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel,
                                         QLabel* percentLabel, const QString& unitWord)
{
    Monitor->SetControls(progressBar, messageLabel, notifyLabel, percentLabel);
    Monitor->UnitWord = unitWord;
    Monitor->SetStep(1);
}

void TProgressBatchOutputer::Start()
{
    Monitor->Reset();
    Monitor->StartTick = GetTickCountMs();
    CurrentSource.clear();
    CurrentDest.clear();
    DoneCount = 0;
    CurrentRows = 0;
}

void TProgressBatchOutputer::SetItemCount(int count)
{
    Monitor->SetTotal(count);
    ItemTotal = count;
}

void TProgressBatchOutputer::AddItem(const QString& sourceItemName)
{
    CurrentItem = sourceItemName;
    CurrentSource = sourceItemName;
    // The previous item's destination must not pass for this one's; until SetItemDest gives a new
    // one, UpdateProgress leaves the bar alone.
    CurrentDest.clear();
    CurrentRows = 0;
}

void TProgressBatchOutputer::SetItemStatus(const QString&)
{
    // Every item that ended counts, failed ones too: a run that went
    // through all its items ends on a full bar (the grid and the output
    // say which failed).
    ++DoneCount;
    UpdateProgress();
}

void TProgressBatchOutputer::SetItemRows(int rows)
{
    CurrentRows = rows;
    UpdateProgress();
}

void TProgressBatchOutputer::SetItemDest(const QString& destItemName)
{
    CurrentDest = destItemName;
    UpdateProgress();
}

void TProgressBatchOutputer::UpdateProgress()
{
    // DoneCount grows even while a name is empty, so the next update that gets through also shows
    // the items skipped here.
    if (!CurrentSource.isEmpty() && !CurrentDest.isEmpty())
        Monitor->Progress(DoneCount);
}

void TProgressBatchOutputer::SetTotalRows(int rows)
{
    Monitor->AppendMessage(QStringLiteral("Total Records: ") + QString::number(rows));
}

void TProgressBatchOutputer::EndRun()
{
    // Cut short when 3 of 5 items ended, not when all 5 did.
    Monitor->SetCutShort(DoneCount < ItemTotal);
}

void TProgressBatchOutputer::ShowNotice(const QString& text)
{
    Monitor->SetNotify(text);
}
