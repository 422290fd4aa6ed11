#pragma once

#include "database/sql/USqlExecutor.h"

#include <memory>

class TUniConnection;
class TUniScript;

// Runs a script on a connection: the statements in order, stopping at the
// first that fails. No transaction is opened, so the statements before a
// failing one stay done.
class TUniSqlExecutor : public TSqlExecutor {
    LVX_CLASS(TUniSqlExecutor)
public:
    TUniSqlExecutor();
    ~TUniSqlExecutor() override;

    // The connection the next Execute runs on (not owned).
    void SetConnection(TUniConnection* connection);
    TUniConnection* Connection() const { return m_connection; }

    // Logs the text at debug level on the "Global" logger and runs it; the
    // first failing statement raises the database's message and no further
    // statement runs.
    bool Execute(const QString& sql) override;
    // Runs the text as one statement, as it stands: never split at ";" nor
    // macro-expanded, so a quoted name holding ";", "--" or "&" stays part
    // of it. Logged like Execute; raises the database's message on failure.
    void ExecuteStatement(const QString& sql);

private:
    std::unique_ptr<TUniScript> m_script;
    TUniConnection* m_connection = nullptr;
    bool m_success = false;
};
