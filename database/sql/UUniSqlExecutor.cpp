/*
 * Runs SQL text on one connection in two ways: as a script, through a script object kept for the
 * executor's lifetime, or as a single statement, through a query made for that call.
 */
#include "database/sql/UUniSqlExecutor.h"

#include "core/log/ULog.h"
#include "database/dialect/UDBUtil.h"
#include "platform/Exception.h"
#include "platform/cli/UniQuery.h"
#include "platform/cli/UniScript.h"

TUniSqlExecutor::TUniSqlExecutor() : m_script(std::make_unique<TUniScript>())
{
    m_script->OnError = [this](const QString&, const QString& message, TErrorAction& action) {
        m_success = false;
        action = eaAbort;
        m_script->BreakExec();
        throw Exception(message);
    };
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

void TUniSqlExecutor::SetConnection(TUniConnection* connection)
{
    m_connection = connection;
}

bool TUniSqlExecutor::Execute(const QString& sql)
{
    LogDebug(sql);
    m_success = true;
    // Handed over at each run, so a connection changed between two runs is used by the next one
    // without rebuilding the script or its error handler.
    m_script->SetConnection(m_connection);
    m_script->SetSQL(sql);
    m_script->Execute();
    if (m_script->Connection())
        ReopenIfDBF(*m_script->Connection());
    return m_success;
}

void TUniSqlExecutor::ExecuteStatement(const QString& sql)
{
    LogDebug(sql);
    TUniQuery query(m_connection);
    query.SetSQL(sql);
    query.Execute();
}
