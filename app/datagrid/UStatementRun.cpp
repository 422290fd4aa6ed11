#include "app/datagrid/UStatementRun.h"

#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QScopeGuard>

namespace {

// Runs of the whole program under way (UI thread only).
int RunsUnderWay = 0;

} // namespace

TStatementRun::TStatementRun(QObject* parent) : QObject(parent) {}

TStatementRun::~TStatementRun() = default;

bool TStatementRun::AnyRunning()
{
    return RunsUnderWay > 0;
}

QString TStatementRun::RunningNotice()
{
    // Every data window's run has its Stop.
    return TWorkerRuns::RunningNotice(true);
}

void TStatementRun::Run(const std::function<void()>& work)
{
    if (AnyRunning())
        throw Exception(RunningNotice());
    TBackgroundRun background;
    background.Admitted = {m_stopButton};
    connect(&background, &TBackgroundRun::InputRefused, this, &TStatementRun::InputRefused);
    m_stopRequested = false;
    // Calls may start on the connection again: a Stop of an earlier run
    // kept them from starting until that run ended.
    if (m_connection)
        m_connection->AcceptStatements();
    m_background = &background;
    ++RunsUnderWay;
    emit RunningChanged();
    const auto over = qScopeGuard([this] {
        if (m_connection)
            m_connection->AcceptStatements();
        m_background = nullptr;
        --RunsUnderWay;
        emit RunningChanged();
    });
    background.Run(work);
}

bool TStatementRun::RunStoppable(const std::function<void()>& work)
{
    try {
        Run(work);
    } catch (const std::exception&) {
        if (!m_stopRequested)
            throw;
    }
    return m_stopRequested;
}

void TStatementRun::Post(std::function<void()> show)
{
    if (m_background)
        m_background->Post(std::move(show));
    else
        show();
}

void TStatementRun::Stop()
{
    if (!Running())
        return;
    m_stopRequested = true;
    if (m_connection)
        m_connection->CancelRunning();
}
