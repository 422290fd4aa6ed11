#include "platform/cli/UniScript.h"

#include "platform/Exception.h"
#include "platform/cli/SqlScanner.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

TUniScript::TUniScript(TUniConnection* connection) : m_connection(connection) {}

TUniScript::~TUniScript() = default;

void TUniScript::SetConnection(TUniConnection* connection)
{
    m_connection = connection;
    if (m_ownQuery)
        m_ownQuery->SetConnection(connection);
}

QStringList TUniScript::MacroNames() const
{
    return FindSqlMacros(m_sql);
}

QString TUniScript::MacroValue(const QString& name) const
{
    for (const auto& [key, value] : m_macros)
        if (key == name)
            return value;
    return {};
}

void TUniScript::SetMacroValue(const QString& name, const QString& value)
{
    for (auto& entry : m_macros)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    m_macros.append({name, value});
}

QStringList TUniScript::Statements() const
{
    const QString text = ExpandSqlMacros(m_sql, [&](const QString& name, QString& value) {
        for (const auto& [key, v] : m_macros)
            if (key == name) {
                value = v;
                return true;
            }
        return false;
    });
    return SplitSqlStatements(text);
}

TUniQuery& TUniScript::Runner()
{
    if (m_dataSet) {
        if (!m_dataSet->Connection())
            m_dataSet->SetConnection(m_connection);
        return *m_dataSet;
    }
    if (!m_ownQuery)
        m_ownQuery = std::make_unique<TUniQuery>(m_connection);
    return *m_ownQuery;
}

void TUniScript::Execute()
{
    if (!m_connection)
        throw Exception(QStringLiteral("TUniScript: Connection is not defined"));
    m_break = false;
    const QStringList statements = Statements();
    for (const QString& sql : statements) {
        if (m_break)
            break;
        bool omit = false;
        if (BeforeExecute)
            BeforeExecute(sql, omit);
        if (omit)
            continue;
        TUniQuery& query = Runner();
        TStatementResult result;
        result.Sql = sql;
        try {
            query.SetSQL(sql);
            query.Execute();
            result.RowsAffected = query.RowsAffected();
            result.ReturnsRows = query.Active();
        } catch (const Exception& e) {
            TErrorAction action = eaFail;
            if (OnError)
                OnError(sql, e.Message(), action);
            if (action == eaContinue)
                continue;
            if (action == eaAbort)
                return;
            throw;
        }
        if (AfterExecute)
            AfterExecute(result);
    }
}
