#pragma once

#include "conversion/engine/UBatchOutputer.h"

#include <memory>

class QLabel;
class QProgressBar;
class TGUIProgressMonitor;

// Shows the items of a set run on a second set of progress controls: the
// bar moves once per item that ended, and the run's total rows end the
// message. A run that ended before its last item leaves the bar greyed.
class TProgressBatchOutputer : public TBatchOutputer {
    LVX_CLASS(TProgressBatchOutputer)
public:
    TProgressBatchOutputer();
    ~TProgressBatchOutputer() override;

    QString CurrentSource;
    QString CurrentDest;
    qint32 DoneCount = 0;
    qint32 CurrentRows = 0;
    qint32 ItemTotal = 0;
    const std::unique_ptr<TGUIProgressMonitor> Monitor;

    // None is owned. The unit word is the items word of the source type ("tables").
    void SetControls(QProgressBar* progressBar, QLabel* messageLabel, QLabel* notifyLabel, QLabel* percentLabel,
                     const QString& unitWord);

    void AddItem(const QString& sourceItemName) override;
    void SetItemStatus(const QString& result) override;
    void SetItemRows(int rows) override;
    void SetItemDest(const QString& destItemName) override;
    void Start() override;
    void SetItemCount(int count) override;
    void SetTotalRows(int rows) override;
    void ShowNotice(const QString& text) override;
    void EndRun() override;

private:
    void UpdateProgress();
};
