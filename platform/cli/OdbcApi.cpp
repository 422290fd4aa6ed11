/*
 * Wraps the ODBC C API in owned handles and exceptions, and reads the driver manager's
 * configuration. A failed return code travels from Check to Diagnostics, which reads the records
 * off the failing handle, and on to Error, which adds whether the transaction is lost. The records
 * have to be read before another call on the same handle, because that call clears them.
 * Connection handles are allocated from a shared environment, and statement handles from a
 * connection.
 */
#include "platform/cli/OdbcApi.h"

#include "platform/Exception.h"

#include <odbcinst.h>

#include <QDir>

#include <cstdio>
#include <utility>
#include <vector>

// unixODBC exports how it finds its files but declares these only for its
// own build; they are what "odbcinst -j" prints, and read the same
// variables ($ODBCINI, $ODBCSYSINI, $ODBCINSTINI, $HOME) as every lookup.
extern "C" {
BOOL _odbcinst_UserINI(char* fileName, BOOL verify); // verify 0: only the name
BOOL _odbcinst_SystemINI(char* fileName, BOOL verify);
char* odbcinst_system_file_path(char* buffer);
char* odbcinst_system_file_name(char* buffer);
char* odbcinst_user_file_path(char* buffer);
char* odbcinst_user_file_name(char* buffer);
}

namespace odbc {

// If the initialiser throws, the static stays unset and the next call tries again. C++ lets one
// thread run it while others wait.
SQLHENV Environment()
{
    // Allocated once and kept for the life of the process: the driver
    // manager tears its drivers down at exit itself.
    static const SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw Exception(QStringLiteral("Cannot allocate the ODBC environment"));
        // The version has to be set before a connection handle is allocated from the environment;
        // ODBC refuses the allocation otherwise.
        Check(SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV, h,
              "Cannot set the ODBC version");
        return h;
    }();
    return env;
}

THandle::THandle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type)
{
    // A failed allocation leaves its records on the parent, so the parent's type is needed to read
    // them: the environment for a connection, the connection for other handles.
    const SQLSMALLINT parentType = type == SQL_HANDLE_DBC ? SQL_HANDLE_ENV : SQL_HANDLE_DBC;
    const SQLRETURN ret = SQLAllocHandle(type, parent, &m_handle);
    if (!Succeeded(ret)) {
        m_handle = SQL_NULL_HANDLE;
        // SQL_ERROR is passed instead of `ret` so that Check is certain to raise; it would let
        // SQL_NO_DATA or SQL_NEED_DATA through.
        Check(SQL_ERROR, parentType, parent, "Cannot allocate an ODBC handle");
    }
}

THandle::~THandle()
{
    Reset();
}

// The source is left with a null handle, so its destructor frees nothing and the handle keeps a
// single owner.
THandle::THandle(THandle&& other) noexcept : m_type(other.m_type), m_handle(std::exchange(other.m_handle, SQLHANDLE{}))
{
}

THandle& THandle::operator=(THandle&& other) noexcept
{
    // Without this test a self-move would free the very handle it should keep.
    if (this != &other) {
        Reset();
        m_type = other.m_type;
        m_handle = std::exchange(other.m_handle, SQLHANDLE{});
    }
    return *this;
}

// May be called repeatedly, since the handle is null afterwards. ODBC frees a connection handle
// only once it is disconnected, so that has to come first.
void THandle::Reset()
{
    if (m_handle != SQL_NULL_HANDLE)
        SQLFreeHandle(m_type, m_handle);
    m_handle = SQL_NULL_HANDLE;
}

QString DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList lines;
    if (handle == SQL_NULL_HANDLE)
        return {};
    // Records are numbered from 1; the loop ends at the first number that yields none.
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLRETURN ret = SQLGetDiagRecW(handleType, handle, rec, state, &native, message.data(),
                                       static_cast<SQLSMALLINT>(message.size()), &length);
        // `length` counts characters without the terminator. A message of 3000 does not fit in
        // 1024, so the buffer grows to 3001 and the same record is read again; reading a record
        // does not remove it.
        if (ret == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(length + 1);
            ret = SQLGetDiagRecW(handleType, handle, rec, state, &native, message.data(),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!Succeeded(ret))
            break;
        const QString text = FromW(message.data(), qMin<qsizetype>(length, message.size() - 1)).trimmed();
        // Drivers can repeat a message in several records; each text is kept once, in order of
        // first appearance.
        if (!text.isEmpty() && !lines.contains(text))
            lines.append(text);
    }
    return lines.join(u'\n');
}

QString DiagnosticState(SQLSMALLINT handleType, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the state is wanted, so the message may be cut short: truncation gives
    // SQL_SUCCESS_WITH_INFO and still fills `state`.
    SQLWCHAR message[2];
    if (handle == SQL_NULL_HANDLE ||
        SQLGetDiagRecW(handleType, handle, 1, state, &native, message, 2, &length) == SQL_NO_DATA)
        return {};
    return FromW(state, 5);
}

TDiagnostics Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    return {DiagnosticText(handleType, handle), DiagnosticState(handleType, handle)};
}

QString CancelledText()
{
    return QStringLiteral("Operation canceled");
}

TDiagnostics StatementDiagnostics(SQLHSTMT statement, bool cancelled)
{
    TDiagnostics diagnostics = Diagnostics(SQL_HANDLE_STMT, statement);
    if (cancelled) {
        diagnostics.State = CancelledState;
        // A cancel that reaches the statement just as its call returns can
        // clear what the driver had to say (psqlODBC closes a statement it
        // cancels outside a run): the failure still says what it was.
        if (diagnostics.Text.isEmpty())
            diagnostics.Text = CancelledText();
    }
    return diagnostics;
}

// Classes match by prefix, so "08S01" and "40001" both count. The others need the full state:
// HYT01 counts, while a statement's own time-out, HYT00, does not.
bool IsTransactionLostState(const QString& sqlState)
{
    return sqlState.startsWith(u"08") || sqlState.startsWith(u"40") || sqlState == u"HYT01" || sqlState == u"57P01" ||
           sqlState == u"57P02" || sqlState == u"57P03";
}

Exception Error(const TDiagnostics& diagnostics, const char* context)
{
    const QString text = diagnostics.Text.isEmpty() ? QString::fromLatin1(context) : diagnostics.Text;
    return Exception(text, diagnostics.State, IsTransactionLostState(diagnostics.State));
}

// Codes outside the four listed raise, SQL_INVALID_HANDLE and SQL_STILL_EXECUTING included.
void Check(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle, const char* context)
{
    if (ret == SQL_SUCCESS || ret == SQL_SUCCESS_WITH_INFO || ret == SQL_NO_DATA || ret == SQL_NEED_DATA)
        return;
    throw Error(Diagnostics(handleType, handle), context);
}

QStringList DataSourceNames()
{
    QStringList names;
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // The first call starts the list from the beginning, whatever an earlier caller left half read
    // in the shared environment; later calls move on from there.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (Succeeded(SQLDataSourcesW(Environment(), direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description,
                                     512, &descriptionLength))) {
        // The reported length can exceed the buffer when a name was cut, so it is limited to what
        // was stored.
        names.append(FromW(name, qMin<int>(nameLength, SQL_MAX_DSN_LENGTH)));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

QString DataSourceValue(const QString& dataSource, const char* name)
{
    char value[1024] = {};
    const QByteArray section = dataSource.trimmed().toUtf8();
    // A missing file, section or entry falls back to the default "", so these cases look the same
    // as an empty value.
    const int length = SQLGetPrivateProfileString(section.constData(), name, "", value, sizeof(value), "odbc.ini");
    return length > 0 ? QString::fromUtf8(value, qMin<int>(length, sizeof(value) - 1)).trimmed() : QString();
}

QString DriverLibrary(const QString& driver)
{
    const QString name = driver.trimmed();
    // A slash marks a path, which is returned without looking whether the file exists.
    if (name.contains(u'/'))
        return name;
    char value[1024] = {};
    const QByteArray section = name.toUtf8();
    const int length =
        SQLGetPrivateProfileString(section.constData(), "Driver", "", value, sizeof(value), "odbcinst.ini");
    return length > 0 ? QString::fromUtf8(value, qMin<int>(length, sizeof(value) - 1)).trimmed() : QString();
}

namespace {

// Room for any path the driver manager makes (its own limit is FILENAME_MAX).
using TPathBuffer = char[FILENAME_MAX + 1];

// Cleaning the path gives one spelling to paths that differ in doubled slashes or "." parts, which
// the removal of duplicates in DriverFiles relies on.
QString PathIn(const char* folder, const char* name)
{
    return QDir::cleanPath(QString::fromLocal8Bit(folder) + u'/' + QString::fromLocal8Bit(name));
}

} // namespace

QStringList DataSourceFiles()
{
    TPathBuffer user = {};
    TPathBuffer system = {};
    _odbcinst_UserINI(user, 0);
    _odbcinst_SystemINI(system, 0);
    // One file when $ODBCINI names the system's.
    QStringList files{QString::fromLocal8Bit(user), QString::fromLocal8Bit(system)};
    files.removeDuplicates();
    return files;
}

QStringList DriverFiles()
{
    TPathBuffer folder = {};
    TPathBuffer name = {};
    const QString system = PathIn(odbcinst_system_file_path(folder), odbcinst_system_file_name(name));
    // Both buffers are reused here; PathIn has already copied their earlier contents into
    // `system`.
    const QString user = PathIn(odbcinst_user_file_path(folder), odbcinst_user_file_name(name));
    QStringList files{system, user};
    files.removeDuplicates();
    return files;
}

} // namespace odbc
