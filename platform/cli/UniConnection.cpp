/*
 * Manages one ODBC connection: logging on and off, transactions made by switching autocommit,
 * notices to attached data sets, and stopping work from another thread. A TExecuting object marks
 * a statement handle as running for the length of a call, and CancelRunning cancels that handle
 * under the same mutex. A stop stays in force, refusing new statements and turning a commit into a
 * rollback, until AcceptStatements lifts it. Connection loss is looked for after failures and at
 * the end of a transaction, so that callers learn whether their work is gone.
 */
#include "platform/cli/UniConnection.h"

#include "platform/Exception.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/UniDataSet.h"
#include "platform/cli/UniProvider.h"

#include <algorithm>
#include <atomic>

// Connect hands one of these to m_odbc only after the logon has succeeded; Disconnect destroys it,
// and the handle with it.
struct TUniConnection::TOdbc {
    odbc::THandle dbc;
};

TUniConnection::TUniConnection() = default;

TUniConnection::~TUniConnection()
{
    // An exception leaving a destructor would end the program.
    try {
        Disconnect();
    } catch (const std::exception&) {
        // A failing disconnect at destruction has no one left to tell.
    }
    // Results still attached lose their connection, never their memory.
    for (TUniDataSet* dataSet : std::vector<TUniDataSet*>(m_dataSets))
        dataSet->ConnectionDestroyed();
}

bool TUniConnection::CancelRunning()
{
    const std::lock_guard<std::mutex> lock(m_executingMutex);
    // Set even when nothing is running, so a statement just about to start is refused as well. The
    // return value tells whether a running one was cancelled.
    m_stopping = true;
    if (!m_executing)
        return false;
    // Called with the mutex held: the TExecuting destructor has to wait for it, so the handle
    // stays marked as running until the cancel has returned.
    SQLCancel(static_cast<SQLHSTMT>(m_executing));
    // The running call may return before this line, but Cancelled() waits for the mutex and so
    // still sees true.
    m_cancelled = true;
    return true;
}

bool TUniConnection::Stopping() const
{
    const std::lock_guard<std::mutex> lock(m_executingMutex);
    return m_stopping;
}

// Has to be called after a stop before statements can start again; neither Connect nor the end of
// a statement clears the flag.
void TUniConnection::AcceptStatements()
{
    const std::lock_guard<std::mutex> lock(m_executingMutex);
    m_stopping = false;
}

QString TUniConnection::NotStartedText()
{
    return odbc::CancelledText() + QStringLiteral(": stopped before it started");
}

namespace {

// Carries the same SQLSTATE as a statement cancelled while running, so callers can treat both
// alike.
Exception NotStarted(bool transactionLost = false)
{
    return Exception(TUniConnection::NotStartedText(), odbc::CancelledState, transactionLost);
}

} // namespace

TUniConnection::TExecuting::TExecuting(TUniConnection& connection, void* statement) : m_connection(connection)
{
    // The hook runs before the mutex is taken. The mutex is not recursive, so a hook that called
    // Stopping() under it would block forever.
    if (m_connection.AroundExecuting)
        m_connection.AroundExecuting(false);
    // Checked and marked at once: a stop comes either before (the call does
    // not start) or after (the cancel reaches the call).
    const std::lock_guard<std::mutex> lock(m_connection.m_executingMutex);
    if (m_connection.m_stopping)
        throw NotStarted();
    m_connection.m_executing = statement;
    m_connection.m_cancelled = false;
}

TUniConnection::TExecuting::~TExecuting()
{
    if (m_connection.AroundExecuting)
        m_connection.AroundExecuting(true);
    const std::lock_guard<std::mutex> lock(m_connection.m_executingMutex);
    // From here on a cancel no longer reaches the handle, so the statement handle must outlive
    // this object.
    m_connection.m_executing = nullptr;
    m_connection.m_cancelled = false;
}

// To be asked before this object is destroyed, since the destructor clears the flag.
bool TUniConnection::TExecuting::Cancelled() const
{
    const std::lock_guard<std::mutex> lock(m_connection.m_executingMutex);
    return m_connection.m_cancelled;
}

// "True" in any letter case or a non-zero integer switches it on: "1" and "-1" do; "0", "yes" and
// an empty value do not.
bool TUniConnection::UseUnicode() const
{
    const QString value = SpecificOption(QStringLiteral("UseUnicode")).trimmed();
    if (value.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long n = value.toLongLong(&ok);
    return ok && n != 0;
}

const TUniProvider& TUniConnection::Provider() const
{
    return TUniProvider::Find(m_providerName);
}

bool TUniConnection::IsDataSourceName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QStringList names = odbc::DataSourceNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& n) { return n.compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
}

QStringList TUniConnection::DataSourceFiles()
{
    return odbc::DataSourceFiles();
}

QStringList TUniConnection::DriverFiles()
{
    return odbc::DriverFiles();
}

QString TUniConnection::DriverLibrary(const QString& driver)
{
    return odbc::DriverLibrary(driver);
}

void TUniConnection::Connect()
{
    if (m_connected)
        return;
    const TUniProvider& provider = Provider();
    const QString connectionString = provider.MakeConnectionString(*this, IsDataSourceName(m_database));

    // Built in a local, so a failure further down frees the handle and leaves the object
    // disconnected.
    auto state = std::make_unique<TOdbc>();
    state->dbc = odbc::THandle(SQL_HANDLE_DBC, odbc::Environment());
    SQLHDBC dbc = state->dbc.Get();
    // Must precede the logon it applies to. Zero or less leaves the driver's own default.
    if (m_loginTimeout > 0)
        odbc::Check(SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_loginTimeout)), 0),
                    SQL_HANDLE_DBC, dbc, "Cannot set the logon timeout");
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a dialog.
    const SQLRETURN ret =
        SQLDriverConnectW(dbc, nullptr, odbc::W(connectionString), static_cast<SQLSMALLINT>(connectionString.size()),
                          nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    odbc::Check(ret, SQL_HANDLE_DBC, dbc, "Cannot connect to the database");

    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    // SQLGetInfoW counts in bytes, both for the buffer size and for the result: a three-letter
    // name reports 6, halved to 3 characters.
    if (odbc::Succeeded(SQLGetInfoW(dbc, SQL_DBMS_NAME, text, sizeof(text), &length)))
        m_dbmsName = odbc::FromW(text, length / 2);
    if (odbc::Succeeded(SQLGetInfoW(dbc, SQL_DBMS_VER, text, sizeof(text), &length)))
        m_serverVersion = odbc::FromW(text, length / 2);

    m_odbc = std::move(state);
    m_connected = true;
    m_inTransaction = false;
    // Shared by all connections, so each successful Connect gets a number of its own, starting at
    // 1, and a reconnect can be told from the connection before it.
    static std::atomic<quint64> lastSerial{0};
    m_connectSerial = ++lastSerial;
}

void TUniConnection::Disconnect()
{
    if (!m_connected)
        return;
    // Data sets are told while the handle is still usable. The loop runs over a copy so that it
    // stays valid if one of them detaches itself.
    for (TUniDataSet* dataSet : std::vector<TUniDataSet*>(m_dataSets))
        dataSet->ConnectionClosing();
    SQLHDBC dbc = m_odbc->dbc.Get();
    // ODBC refuses to disconnect while a transaction is open.
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    m_inTransaction = false;
    // Cleared before the call that can fail, so the object counts as disconnected even when this
    // method raises.
    m_connected = false;
    const SQLRETURN ret = SQLDisconnect(dbc);
    // The message has to be read before m_odbc.reset() frees the handle that holds it.
    const QString message = odbc::Succeeded(ret) ? QString() : odbc::DiagnosticText(SQL_HANDLE_DBC, dbc);
    m_odbc.reset();
    if (!odbc::Succeeded(ret) && !message.isEmpty())
        throw Exception(message);
}

bool TUniConnection::IsDead() const
{
    if (!m_connected)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN ret = SQLGetConnectAttrW(m_odbc->dbc.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    // A driver that cannot answer the question counts as alive.
    return odbc::Succeeded(ret) && dead == SQL_CD_TRUE;
}

Exception TUniConnection::StatementError(const std::exception& failure) const
{
    // A failure already marked as losing the transaction, or one on a live connection, keeps its
    // own details. Otherwise the connection is dead and the error is rebuilt below as a lost
    // transaction, with 08S01 filled in when it had no SQLSTATE.
    if (IsTransactionLost(failure) || !IsDead())
        return Exception::Rewrapped(failure, ExceptionMessage(failure));
    const QString state = ExceptionSqlState(failure);
    return Exception(ExceptionMessage(failure), state.isEmpty() ? QStringLiteral("08S01") : state, true);
}

void TUniConnection::CheckConnected() const
{
    if (!m_connected)
        throw Exception(QStringLiteral("Connection is not connected"));
}

// The connection keeps ownership; the handle is valid until Disconnect.
void* TUniConnection::Handle() const
{
    CheckConnected();
    return m_odbc->dbc.Get();
}

void TUniConnection::StartTransaction()
{
    CheckConnected();
    if (m_inTransaction)
        throw Exception(QStringLiteral("Transaction is already active"));
    SQLHDBC dbc = m_odbc->dbc.Get();
    // ODBC has no call to begin a transaction: with autocommit off, the next statement opens one.
    // The flag is set only after this has succeeded.
    odbc::Check(SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                SQL_HANDLE_DBC, dbc, "Cannot start a transaction");
    m_inTransaction = true;
}

void TUniConnection::Commit()
{
    // A stop asked before the commit began undoes the transaction: what the
    // stopped work wrote is not kept. (A commit under way is not cancelled.)
    if (Stopping() && m_inTransaction) {
        EndTransaction(false);
        // The `true` marks the transaction as lost. If the rollback itself fails, its exception is
        // raised instead of this one.
        throw NotStarted(true);
    }
    EndTransaction(true);
}

void TUniConnection::Rollback()
{
    EndTransaction(false);
}

void TUniConnection::EndTransaction(bool commit)
{
    CheckConnected();
    SQLHDBC dbc = m_odbc->dbc.Get();
    if (!m_inTransaction)
        return; // autocommit already committed every statement
    const SQLRETURN ret = SQLEndTran(SQL_HANDLE_DBC, dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    // Copied now because the calls that follow on this handle would clear the records.
    const odbc::TDiagnostics diagnostics =
        odbc::Succeeded(ret) ? odbc::TDiagnostics() : odbc::Diagnostics(SQL_HANDLE_DBC, dbc);
    // Taken before anything else is asked of the connection.
    const bool dead = IsDead();
    // Back to autocommit whatever the outcome, so a failed commit does not
    // leave later statements in a transaction nobody ends.
    SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_inTransaction = false;
    if (!odbc::Succeeded(ret)) {
        const Exception error = odbc::Error(diagnostics, "Cannot end the transaction");
        // A commit that fails leaves no transaction open, whatever the
        // reason. One the server refused (a deferred constraint) was rolled
        // back; one whose answer was lost with the connection may have been
        // done before the connection broke.
        const bool inDoubt = commit && (dead || error.SqlState().startsWith(u"08"));
        throw Exception(error.Message(), error.SqlState(), true, inDoubt);
    }
    // A success code alone is not enough: when the connection is found dead after a commit, the
    // caller is told that the transaction is lost.
    if (commit && dead)
        throw Exception(QStringLiteral("The connection to the database was lost; the transaction was not committed."),
                        QStringLiteral("08S01"), true);
}

QString TUniConnection::ServerVersion() const
{
    // The version was read during Connect, so no request goes to the server here.
    CheckConnected();
    return m_serverVersion;
}

QString TUniConnection::DBMSName() const
{
    CheckConnected();
    return m_dbmsName;
}

bool TUniConnection::IsDB2Server() const
{
    // Answers false without a connection instead of raising. The prefix is enough because DB2 adds
    // its platform to the name, as in "DB2/LINUXX8664".
    return m_connected && m_dbmsName.startsWith(u"DB2", Qt::CaseInsensitive);
}

// Attaching twice keeps one entry, so a data set gets each notice once.
void TUniConnection::AttachDataSet(TUniDataSet* dataSet)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

// Detaching a data set that is not in the list changes nothing.
void TUniConnection::DetachDataSet(TUniDataSet* dataSet)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}
