/*
 * Runs the session through an executor whose progress and messages go to the convert page's
 * controls. The session and the controls have to be set before Run. Run blocks until the executor
 * returns, and Stop reaches it from inside, through the window events processed during the run;
 * the running and stopped flags link the two. For a set, a second outputer is chosen from what the
 * page offers and lent to the same executor.
 */
#include "conversion/wizard/run/UConvertSessionExecuteController.h"

#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/engine/UProgressBatchOutputer.h"
#include "conversion/engine/UProgressConvertOutputer.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTableView>

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : Executor(std::make_unique<TConvertSessionExecutor>()), Outputer(std::make_unique<TProgressConvertOutputer>())
{
    Executor->SetOutputer(Outputer.get());
    // The Stop button acts between two records, and before an item writes
    // anything (a Stop clicked while it opened its source).
    const auto processEvents = [] { QCoreApplication::processEvents(); };
    // A click handled by these calls enters Stop while Run is still on the stack.
    Executor->SetProcessMessages(processEvents, processEvents);
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

void TConvertSessionExecuteController::SetSession(TConvertSession* session)
{
    Session = session;
    Executor->SetSession(session);
}

void TConvertSessionExecuteController::InitUI(TPartUIPackage* package)
{
    const TOutputUIPackage& output = *TRttiUtil::CheckedCast<TConvertExecuteUIPackage>(package)->OutputUIPackage;
    Outputer->SetControls(output.pbConvert, output.lblMessage, output.lblNotify, output.lblPercent, output.memOutput);
}

bool TConvertSessionExecuteController::CheckConnections()
{
    // A side without a factory has no connection to check and counts as passed.
    if (SourceDBObjectFactory && !SourceDBObjectFactory->GetDBLogon()->CheckConnection())
        return false;
    return !TargetDBObjectFactory || TargetDBObjectFactory->GetDBLogon()->CheckConnection();
}

bool TConvertSessionExecuteController::Run()
{
    // Checked before the outputer is touched, so a failed check leaves the earlier output
    // standing.
    if (!CheckConnections())
        return false;
    // Set before the first line is printed, so that the log belongs to the run from its start.
    Outputer->SetLogFile(Session->Misc().LogFile);
    Outputer->Start();
    Outputer->Print(QStringLiteral("Converting..."));
    m_running = true;
    // Runs on every way out of Execute, an exception included, so the controller cannot stay
    // marked as running. The title is given back only if Stop replaced it, which is why m_stopped
    // is read before it is cleared.
    const auto done = qScopeGuard([this] {
        m_running = false;
        if (m_stopped)
            QGuiApplication::setApplicationDisplayName(m_title);
        m_stopped = false;
    });
    return Executor->Execute();
}

void TConvertSessionExecuteController::Stop()
{
    // Once a run: the executor would print "Stopped" again for each.
    if (!m_running || m_stopped)
        return;
    // Set before the executor is called, so a nested Stop returns at the test above.
    m_stopped = true;
    Executor->Stop();
    // Saved before it is overwritten. A second pass in the same run would save the stop title
    // itself, and Run would then give back the wrong one.
    m_title = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("LantrovexConvert Stop"));
}

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;

TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController()
{
    // BatchOutputer is destroyed before the base class's executor, so the executor must let go of
    // its pointer first.
    Executor->SetBatchOutputer(nullptr);
}

void TNItemConvertSessionExecuteController::InitUI(TPartUIPackage* package)
{
    ExecutePackage = TRttiUtil::CheckedCast<TNItemConvertExecuteUIPackage>(package);
    if (ExecutePackage->GridBatchOutputBound) {
        const TGridBatchOutputUIPackage& grid = *ExecutePackage->GridBatchOutputUIPackage;
        // Without a configuration from outside, the default column names of TItemMapColumnConfig
        // apply.
        const TItemMapColumnConfig config = grid.ColumnConfig ? *grid.ColumnConfig : TItemMapColumnConfig();
        auto outputer = std::make_unique<TGridBatchOutputer>(config.SourceItemColumn, config.ResultColumn,
                                                             config.RowsColumn, config.DestItemColumn);
        outputer->SetGrid(grid.grdTables);
        BatchOutputer = std::move(outputer);
    } else {
        const TProgressBatchOutputUIPackage& progress = *ExecutePackage->ProgressBatchOutputUIPackage;
        auto outputer = std::make_unique<TProgressBatchOutputer>();
        // The word for the items comes from the session's source type, so SetSession has to
        // precede InitUI on a page without a grid.
        outputer->SetControls(progress.pbBatch, progress.lblBatchMessage, progress.lblBatchNotify,
                              progress.lblBatchPercent, GetItemsWord(Session->ConvertTypeOptions().SourceType));
        BatchOutputer = std::move(outputer);
    }
    // The executor gets a plain pointer; this controller keeps the ownership.
    Executor->SetBatchOutputer(BatchOutputer.get());
    // The package is also a TConvertExecuteUIPackage, so the base class connects the output of the
    // single item from it.
    TConvertSessionExecuteController::InitUI(package);
}
