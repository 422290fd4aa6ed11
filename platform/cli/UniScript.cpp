/*
 * Turns a script's text into numbered statements and runs them one after another through a query.
 * StatementSpans expands the macros, splits the result and maps each piece back to the text as
 * set; Statements and Execute both build on it. Execute takes its query from Runner and lets the
 * callbacks skip a statement, see its result or decide what a failure does.
 */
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
    // The own query got its connection when it was made, so a later change has to be passed on.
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
    // A macro that was never set and one set to an empty text look the same here, but
    // StatementSpans replaces only the second.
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

QList<TUniScript::TStatement> TUniScript::StatementSpans() const
{
    const QString text = ExpandSqlMacros(m_sql, [&](const QString& name, QString& value) {
        for (const auto& [key, v] : m_macros)
            if (key == name) {
                value = v;
                return true;
            }
        return false;
    });
    QList<TStatement> statements;
    TPositionMap place(m_sql, text);
    for (const TSqlStatementSpan& span : SplitSqlStatementSpans(text)) {
        const qsizetype start = place.Original(span.Start);
        statements.append({static_cast<int>(statements.size()) + 1, span.Sql, start, place.Original(span.End)});
    }
    return statements;
}

QStringList TUniScript::Statements() const
{
    QStringList statements;
    for (const TStatement& statement : StatementSpans())
        statements.append(statement.Sql);
    return statements;
}

TUniQuery& TUniScript::Runner()
{
    if (m_dataSet) {
        // A data set that already has a connection keeps it, even if it differs from the script's.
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
    // A BreakExec called before this point is forgotten.
    m_break = false;
    // Split once up front: a callback that changes the SQL or macros affects only the next
    // Execute.
    const QList<TStatement> statements = StatementSpans();
    for (const TStatement& statement : statements) {
        if (m_break)
            break;
        m_current = statement;
        const QString& sql = statement.Sql;
        bool omit = false;
        if (BeforeExecute)
            BeforeExecute(sql, omit);
        if (omit)
            continue;
        // Asked for each statement, so a data set changed in BeforeExecute already serves this
        // one.
        TUniQuery& query = Runner();
        TStatementResult result;
        result.Number = statement.Number;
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
        // Outside the try, so an exception from AfterExecute leaves Execute without reaching
        // OnError.
        if (AfterExecute)
            AfterExecute(result);
    }
}
