#pragma once

// What the classes of this folder share of the ODBC API: the process-wide
// environment, owned handles, and errors that carry the driver's message.
// Not for use outside platform/cli.

#include "platform/Exception.h"

#include <QString>
#include <QStringList>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 SQLWCHAR");

namespace odbc {

// The one ODBC environment of the process (ODBC 3 behaviour), made on first use.
SQLHENV Environment();

// An owned ODBC handle, freed with the object.
class THandle {
public:
    THandle() = default;
    THandle(SQLSMALLINT type, SQLHANDLE parent); // allocates; raises on failure
    ~THandle();
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    THandle(THandle&& other) noexcept;
    THandle& operator=(THandle&& other) noexcept;

    SQLHANDLE Get() const { return m_handle; }
    SQLSMALLINT Type() const { return m_type; }
    explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }
    void Reset();

private:
    SQLSMALLINT m_type = 0;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// The diagnostic records of a handle: each record's message text (the
// driver's own words), one line each.
QString DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);
// The SQLSTATE of the first diagnostic record, empty when there is none.
QString DiagnosticState(SQLSMALLINT handleType, SQLHANDLE handle);

// What a failed call left on its handle, taken before the next call on the
// handle clears it.
struct TDiagnostics {
    QString Text;
    QString State;
};
TDiagnostics Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// ODBC's SQLSTATE of an operation cancelled, which a statement the program
// cancelled (TUniConnection::CancelRunning) fails with.
inline const QString CancelledState = QStringLiteral("HY008");
// The diagnostics of a statement's failed call; `cancelled`: the program
// cancelled it, and whatever state the server gave (PostgreSQL's 57014,
// as for its own statement time-out) it fails with CancelledState.
// A cancelled statement without a message of the driver's says so in
// CancelledText().
TDiagnostics StatementDiagnostics(SQLHSTMT statement, bool cancelled);
QString CancelledText();

// Whether a failure of this SQLSTATE took the whole transaction with it
// rather than the one statement: class 08 (the connection), class 40 (the
// server rolled the transaction back: deadlock, lock timeout, serialization),
// HYT01 (the connection timed out), and PostgreSQL's 57P01-57P03, which
// psqlODBC reports when the server ended the session (a terminated backend,
// a server shut down).
bool IsTransactionLostState(const QString& sqlState);

// The Exception of a failure with these diagnostics; `context` stands in
// for a missing driver message.
Exception Error(const TDiagnostics& diagnostics, const char* context);

// Raises an Exception with the driver's message and SQLSTATE when `ret` is
// an error. SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA and
// SQL_NEED_DATA pass. `context` stands in for a missing driver message.
void Check(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle, const char* context);
inline bool Succeeded(SQLRETURN ret)
{
    return ret == SQL_SUCCESS || ret == SQL_SUCCESS_WITH_INFO;
}

inline SQLWCHAR* W(const QString& text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16())));
}
inline QString FromW(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// The names of the data sources the driver manager knows (odbc.ini).
QStringList DataSourceNames();
// A value of a data source's section in odbc.ini ("Database"); empty when
// the data source or the value is missing.
QString DataSourceValue(const QString& dataSource, const char* name);
// The library file of an ODBC driver: the driver itself when it is a path,
// else the "Driver" value of its section in odbcinst.ini; empty when the
// driver manager knows no such driver.
QString DriverLibrary(const QString& driver);
// The odbc.ini files the driver manager reads data sources from, as it
// names them: the user's ($ODBCINI, else .odbc.ini in the home folder of
// the user's account), then the system's (odbc.ini in $ODBCSYSINI, else in
// the folder it was built for); a file named twice is listed once.
QStringList DataSourceFiles();
// The odbcinst.ini files it reads drivers from: the system's ($ODBCINSTINI
// in $ODBCSYSINI, each with its built-in default), then the user's
// (.odbcinst.ini in $HOME).
QStringList DriverFiles();

} // namespace odbc
