/*
 * Shows the rows of one select in a read-only grid, inside a modal window that is already visible
 * while the first rows are read. ShowData takes the grid off the query, runs opening, counting and
 * the first fetch through the grid's statement runner, then attaches the query again and enters
 * the modal loop. The runner belongs to the grid's data model, so Stop, the count label and the
 * refusal to close all follow that one running state. SetDBObject must come before ShowData, as it
 * supplies the connection.
 */
#include "app/objecttree/UViewDataForm.h"

#include "app/datagrid/UDBNavigator.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/datagrid/UStatementRun.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TViewDataForm::TViewDataForm(QWidget* parent) : QDialog(parent)
{
    m_query.SetFetchRows(50);
    m_query.SetTrimFixedChar(false);
    m_query.SetQueryRecCount(true);
    BuildControls();
}

// The query is a member and is destroyed before the base class deletes the child widgets, so the
// grid would otherwise outlive the data set it points to.
TViewDataForm::~TViewDataForm()
{
    // The grid lets go of the query before the query goes.
    grdData->SetDataSet(nullptr);
}

void TViewDataForm::BuildControls()
{
    setObjectName(QStringLiteral("ViewDataForm"));
    setWindowTitle(QStringLiteral("View Data"));
    setSizeGripEnabled(true);

    dbnvgr1 = new TDBNavigator(this);
    dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
    // Moving only: the rows are for reading.
    for (const TNavigateBtn button : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        dbnvgr1->Button(button)->hide();
    txtCount = new QLabel(this);
    txtCount->setObjectName(QStringLiteral("txtCount"));
    txtCount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grdData = new TPanDBGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->DataModel()->SetReadOnly(true);
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbnvgr1->SetGrid(grdData);
    btnStop = new QToolButton(this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    btnStop->setToolTip(QStringLiteral("Stop Fetch"));
    btnStop->setEnabled(false);
    connect(btnStop, &QToolButton::clicked, this, &TViewDataForm::btnStopClick);
    // Runner() goes through grdData, so the grid must exist before this line.
    Runner().SetStopButton(btnStop);
    // Fires at the start and the end of a run. The label changes only at the end of a stopped one,
    // for example to "Stopped: 120 Records read", or to 0 when the query never became active.
    connect(&Runner(), &TStatementRun::RunningChanged, this, [this] {
        btnStop->setEnabled(Runner().Running());
        // After any read that was stopped (the opening one, Next, Last): the
        // rows read are the result.
        if (!Runner().Running() && Runner().StopRequested())
            txtCount->setText(
                QStringLiteral("Stopped: %1 Records read").arg(m_query.Active() ? m_query.KeptRecordCount() : 0));
    });
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TViewDataForm::btnCloseClick);

    auto* top = new QHBoxLayout;
    top->addWidget(dbnvgr1);
    top->addWidget(btnStop);
    top->addSpacing(12);
    top->addWidget(txtCount, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdData, 1);
    layout->addLayout(bottom);
    resize(760, 480);
    setTabOrder(grdData, btnClose);
}

void TViewDataForm::SetDBObject(TDBObjectFactory* factory)
{
    m_factory = factory;
    TUniConnection* connection = factory ? &factory->GetConnection() : nullptr;
    grdData->DataModel()->Runner().SetConnection(connection);
    m_query.SetConnection(connection);
    m_query.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

bool TViewDataForm::ShowData(const QString& sql)
{
    // Detached before closing, so the grid never shows a query whose text is being replaced.
    grdData->SetDataSet(nullptr);
    m_query.Close();
    m_query.SetSQL(sql);
    // With no side bound this is false, and the count is skipped.
    m_query.SetQueryRecCount(m_factory && m_factory->GetDictionary()->SupportsQueryRecCount(sql));
    // Shown while it reads, so that its Stop can be clicked; modal already,
    // as it stays.
    txtCount->setText(QStringLiteral("Reading... Stop ends it."));
    setWindowModality(Qt::ApplicationModal);
    show();
    // Runs on every way out, after the modal loop as well as when opening raises an error, so the
    // window is neither left visible nor the query left open.
    const auto closeQuery = qScopeGuard([this] {
        grdData->SetDataSet(nullptr);
        m_query.Close();
        hide();
    });
    // The statement, its count and the first rows are read as every data
    // window reads: on the worker, the program painted.
    const int firstRows = grdData->DataModel()->FetchBlock;
    QString countFailure;
    // Stop can arrive between the steps, so each later step checks for it first. Stopped during
    // the opening, for instance, neither the count nor the fetch begins.
    const bool stopped = Runner().RunStoppable([&] {
        m_query.Open();
        if (!Runner().StopRequested())
            countFailure = CountRecords();
        if (!Runner().StopRequested())
            m_query.FetchMore(firstRows);
    });
    if (stopped) {
        // A stopped cursor is not read on, nor counted: the rows read are
        // the result.
        m_query.SetQueryRecCount(false);
        // A stop during the opening may leave the query inactive, with no result to end.
        if (m_query.Active())
            m_query.EndResult();
    } else {
        ShowCount(countFailure);
    }
    // Attached only now, after the worker has finished, so the grid does not touch the query while
    // it is being read.
    grdData->SetDataSet(&m_query);
    grdData->resizeColumnsToContents();
    grdData->LimitColumnWidths(200);
    // An empty result has no first cell to select.
    if (grdData->DataModel()->rowCount() > 0)
        grdData->setCurrentIndex(grdData->DataModel()->index(0, 0));
    dbnvgr1->UpdateButtons();
    Dialogs().ShowModal(*this);
    return true;
}

// Catches the failure so that it does not end the run: the rows are still fetched after it. The
// message goes back to ShowData, which logs it on its own side of the run.
QString TViewDataForm::CountRecords()
{
    if (!m_query.QueryRecCount())
        return QString();
    try {
        m_query.RecordCount();
    } catch (const std::exception& e) {
        // The count is a help beside the rows: without it the rows alone.
        m_query.SetQueryRecCount(false);
        return ExceptionMessage(e);
    }
    return QString();
}

void TViewDataForm::ShowCount(const QString& countFailure)
{
    txtCount->clear();
    if (!countFailure.isEmpty())
        LogDebug(QStringLiteral("Record count failed: ") + countFailure);
    // The flag is off when the side cannot count this select or when CountRecords failed; the
    // label then stays empty.
    if (m_query.QueryRecCount())
        txtCount->setText(QString::number(m_query.RecordCount()) + QStringLiteral(" Records"));
}

void TViewDataForm::btnCloseClick()
{
    accept();
}

void TViewDataForm::btnStopClick()
{
    // Stands until the run has really ended; the RunningChanged handler then replaces it with the
    // number of rows read.
    txtCount->setText(QStringLiteral("Stopping..."));
    Runner().Stop();
}

void TViewDataForm::done(int result)
{
    // Close, Escape and the window's close button all arrive here, so this one check keeps the
    // window open until the read has ended.
    if (Runner().Running()) {
        txtCount->setText(TStatementRun::RunningNotice());
        return;
    }
    QDialog::done(result);
}

TStatementRun& TViewDataForm::Runner() const
{
    return grdData->DataModel()->Runner();
}
