#include "conversion/wizard/pages/UConvertDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/ui/UElidedLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A progress label: it keeps its line's height while it is empty, and a
// long text ends in "…" at the page's edge rather than widening the window
// (the whole text is the label's tip, and the output's line).
QLabel* OneLineLabel(QLabel* label)
{
    label->setMinimumHeight(label->fontMetrics().height() + 4);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

TConvertDlg::TConvertDlg(bool withSetProgress, QWidget* parent) : TWizardDlg(parent)
{
    if (withSetProgress)
        SetGridPanel({24, 24, 24, 24, 24, 24, 22, 0}, {0, 60});
    else
        SetGridPanel({24, 24, 24, 22, 0}, {0, 60});
    QGridLayout* grid = WorkGrid();
    int row = 0;
    lblNotify = OneLineLabel(Named(new TElidedLabel, "lblNotify"));
    grid->addWidget(lblNotify, row++, 0, 1, 2);
    pbConvert = Named(new QProgressBar, "pbConvert");
    pbConvert->setTextVisible(false);
    grid->addWidget(pbConvert, row, 0);
    lblPercent = OneLineLabel(Named(new TElidedLabel, "lblPercent"));
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblPercent, row++, 1);
    lblMessage = OneLineLabel(Named(new TElidedLabel, "lblMessage"));
    grid->addWidget(lblMessage, row++, 0, 1, 2);
    if (withSetProgress)
        row += 3; // the set progress, placed by TOutputAllDlg
    grid->addWidget(NewLabel("lblOutput", QStringLiteral("Output")), row++, 0, 1, 2);
    memOutput = Named(new QPlainTextEdit, "memOutput");
    memOutput->setReadOnly(true);
    memOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(memOutput, row++, 0, 1, 2);

    btnBack = AddBottomButton("btnBack", QStringLiteral("Back"));
    OnClick(btnBack, [this] { DoBack(); });
    btnStop = AddBottomButton("btnStop", QStringLiteral("Stop"));
    btnStop->setEnabled(false);
    OnClick(btnStop, [this] { StopClick(); });
    btnClose = AddBottomButton("btnClose", QStringLiteral("Close"));
    btnClose->setToolTip(QStringLiteral("Close wizard and see import results"));
    OnClick(btnClose, [this] { CloseClick(); });
    btnSaveConfig = AddBottomButton("btnSaveConfig", QStringLiteral("Save Session"));
    OnClick(btnSaveConfig, [this] {
        if (OnSaveConfig)
            OnSaveConfig(this);
    });
    btnView = AddBottomButton("btnView", QStringLiteral("View"));
    btnView->setEnabled(false);
    OnClick(btnView, [this] {
        if (OnView)
            OnView(this);
    });
}

void TConvertDlg::EnterRunningState()
{
    m_running = true;
    for (QPushButton* button : {btnBack.data(), btnClose.data(), btnSaveConfig.data(), btnView.data()})
        button->setEnabled(false);
    btnStop->setEnabled(true);
}

void TConvertDlg::LeaveRunningState()
{
    m_running = false;
    for (QPushButton* button : {btnBack.data(), btnClose.data(), btnSaveConfig.data(), btnView.data()})
        button->setEnabled(true);
    btnStop->setEnabled(false);
}

void TConvertDlg::StopClick()
{
    // Heard once: the run is stopping, a second click would only say so again.
    btnStop->setEnabled(false);
    // The executor prints "Stopped" itself, into this page's output too.
    if (OnStop)
        OnStop(this);
    btnClose->setEnabled(true);
}

void TConvertDlg::DeferClose(TDeferredClose close)
{
    if (m_deferredClose == TDeferredClose::None)
        memOutput->appendPlainText(QStringLiteral("The wizard closes when the run ends; Stop ends the run now."));
    // Close's question is the one kept when both were asked for.
    if (close == TDeferredClose::CloseButton || m_deferredClose == TDeferredClose::None)
        m_deferredClose = close;
}

bool TConvertDlg::ClosePage()
{
    if (m_running) {
        DeferClose(TDeferredClose::CloseBox);
        return false;
    }
    return TWizardDlg::ClosePage();
}

void TConvertDlg::CloseClick()
{
    if (m_running) {
        DeferClose(TDeferredClose::CloseButton);
        return;
    }
    bool canClose = true;
    if (OnCanClose)
        OnCanClose(this, canClose);
    if (canClose)
        TWizardDlg::ClosePage();
}

void TConvertDlg::ProceedWithDeferredClose()
{
    const TDeferredClose deferred = m_deferredClose;
    m_deferredClose = TDeferredClose::None;
    if (deferred == TDeferredClose::None)
        return;
    // The close was asked for before the run's counts were there to read:
    // the window goes only once the user, seeing them, says so.
    if (!AskYesNo(QStringLiteral("The run has ended; its counts are in the output. Close the wizard now?"),
                  QStringLiteral("Close")))
        return;
    if (deferred == TDeferredClose::CloseBox)
        ClosePage();
    else
        CloseClick();
}

TOutputDlg::TOutputDlg(QWidget* parent) : TConvertDlg(false, parent)
{
    setObjectName(QStringLiteral("OutputDlg"));
}

TOutputAllDlg::TOutputAllDlg(QWidget* parent) : TConvertDlg(true, parent)
{
    setObjectName(QStringLiteral("OutputAllDlg"));
    QGridLayout* grid = WorkGrid();
    lblBatchNotify = OneLineLabel(NewLabel("lblBatchNotify", QString()));
    grid->addWidget(lblBatchNotify, 3, 0, 1, 2);
    pbBatch = Named(new QProgressBar, "pbBatch");
    pbBatch->setTextVisible(false);
    grid->addWidget(pbBatch, 4, 0);
    lblBatchPercent = OneLineLabel(NewLabel("lblBatchPercent", QString()));
    lblBatchPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblBatchPercent, 4, 1);
    lblBatchMessage = OneLineLabel(NewLabel("lblBatchMessage", QString()));
    grid->addWidget(lblBatchMessage, 5, 0, 1, 2);
}
