#pragma once

#include "platform/Exception.h"
#include "platform/cli/UniOptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TUniDataSet;
class TUniProvider;

// The database-access layer (platform/cli), in place of the components the
// rest of the program was designed against. One class a file:
//
//   TUniConnection  UniConnection.h  settings, connect, transactions, server version
//   TUniQuery       UniQuery.h       SQL with :named parameters; Prepare, Execute, Open;
//                                    parameter arrays; RecordCount by a count query
//   TUniDataSet     UniDataSet.h     an open result: Eof/Next/RecNo, fields by index or name
//   TUniField       UniField.h       a field's name, TFieldType and value (text, bytes, NULL)
//   TUniParam(s)    UniParams.h      typed parameter values, typed NULLs, streamed large objects
//   TUniScript      UniScript.h      statements split at ";", callbacks, macros, last result
//   TUniMetaData    UniMetaData.h    the catalog kinds "Tables", "Columns", "Indexes", "IndexColumns"
//   TUniProvider    UniProvider.h    per database kind: connection string, catalog SQL
//                   DB2UniProvider.h the DB2 one
//   TFieldType      FieldType.h      the field types; FieldTypeMap.h maps SQL type codes and DB2 names
//   SqlScanner.h    reading SQL text past literals and comments (parameters, statements, macros)
//
// Internal: OdbcApi.h (handles, errors), UniStatement.h (one ODBC statement),
// UniResultSet.h (fetching), ConnectionString.h, UniOptions.h.
//
// One connection to a database over ODBC, the API the DB2 CLI itself
// offers, so the same code drives IBM's DB2 driver in production and
// psqlODBC in the tests.
//
// Connecting: when Database names an ODBC data source (odbc.ini), the
// connection goes through it; otherwise DSN-less through Driver. The
// provider (TUniProvider::Find(ProviderName)) builds the connection
// string; errors carry the driver's message text.
//
// Transactions: without StartTransaction every statement commits by itself
// (autocommit). StartTransaction turns autocommit off until Commit or
// Rollback. A failing statement inside a transaction undoes only itself.
//
// Queries, scripts and metadata (TUniDataSet and its kin) run on a
// connection they do not own; disconnecting closes their results.
class TUniConnection {
public:
    TUniConnection();
    ~TUniConnection();
    TUniConnection(const TUniConnection&) = delete;
    TUniConnection& operator=(const TUniConnection&) = delete;

    // ---- What to connect to: the logon options set these. ----------------
    // Changing one while connected takes effect at the next Connect.
    QString ProviderName() const { return m_providerName; } // "DB2"
    void SetProviderName(const QString& name) { m_providerName = name; }
    QString Server() const { return m_server; } // host name or address; may be empty
    void SetServer(const QString& server) { m_server = server; }
    int Port() const { return m_port; } // 0: the driver's default
    void SetPort(int port) { m_port = port; }
    QString Database() const { return m_database; } // data source name or database name
    void SetDatabase(const QString& database) { m_database = database; }
    QString Username() const { return m_username; }
    void SetUsername(const QString& username) { m_username = username; }
    QString Password() const { return m_password; } // never logged or shown
    void SetPassword(const QString& password) { m_password = password; }
    // The ODBC driver of a DSN-less connection: an odbcinst.ini driver name
    // or the path of a driver library (the DB2 CLI's libdb2o.so). Empty:
    // the provider's default driver name.
    QString Driver() const { return m_driver; }
    void SetDriver(const QString& driver) { m_driver = driver; }
    // Kept for the logon code; the connection never prompts (the value is
    // stored and reported, nothing more).
    bool LoginPrompt() const { return m_loginPrompt; }
    void SetLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
    // Provider-specific options by name, without regard to case: "UseUnicode"
    // ("True"/"False": character columns are reported with the wide field
    // types). An empty value removes the option.
    QString SpecificOption(const QString& name) const { return m_specificOptions.Value(name); }
    void SetSpecificOption(const QString& name, const QString& value) { m_specificOptions.SetValue(name, value); }
    QStringList SpecificOptionNames() const { return m_specificOptions.Names(); }
    // "UseUnicode" read leniently ("True", "-1", "1": true).
    bool UseUnicode() const;
    // Seconds a logon may take before it fails (the server or the network
    // does not answer); 0 waits as long as the driver does.
    static constexpr int DefaultLoginTimeout = 30;
    int LoginTimeout() const { return m_loginTimeout; }
    void SetLoginTimeout(int seconds) { m_loginTimeout = seconds; }
    // Seconds an idle connection waits before it probes the server, so a
    // connection whose network froze fails instead of waiting for ever;
    // 0 leaves the driver's own setting. Only drivers that have such a
    // setting take it (the DB2 CLI's KeepAliveTimeout).
    int KeepAliveTimeout() const { return m_keepAliveTimeout; }
    void SetKeepAliveTimeout(int seconds) { m_keepAliveTimeout = seconds; }

    // ---- State --------------------------------------------------------------
    // Connects with the settings above; does nothing when connected.
    void Connect();
    void Open() { Connect(); }
    // Closes every open result on the connection, rolls back an open
    // transaction and disconnects; does nothing when not connected.
    void Disconnect();
    void Close() { Disconnect(); }
    bool Connected() const { return m_connected; }
    // A number for the present connect that no other connect of the process
    // had (0 when not connected): what was read on a connection is known to
    // be of this one while the number stays.
    quint64 ConnectSerial() const { return m_connected ? m_connectSerial : 0; }
    // Whether the driver knows the connection to be gone (the server ended
    // the session, the network broke). False when not connected.
    bool IsDead() const;

    // ---- Stopping the work on the connection ----------------------------------
    // Stops the work running on this connection, from any thread: the
    // statement executing now is asked to end (SQLCancel on its handle; it
    // fails with the driver's message and SQLSTATE HY008, odbc::CancelledState,
    // also where the server answers with a state of its own such as
    // PostgreSQL's 57014, which its statement time-out gives too, so a
    // cancel asked for is never taken for the server's),
    // and until AcceptStatements no further call that would wait for the
    // server starts on the connection (no statement, no fetch, no commit):
    // each raises NotStartedText() with SQLSTATE HY008 at once, so a stop
    // that comes between two calls is not lost. True when a statement was
    // executing; its result may then be closed (a cancel that reaches a
    // statement just after its call returned closes its cursor), so the
    // caller reads it no further.
    bool CancelRunning();
    // Whether CancelRunning was asked since the last AcceptStatements.
    bool Stopping() const;
    // Calls start again: the work that was stopped has ended (or new work
    // begins).
    void AcceptStatements();
    // What a call raises that a stop kept from starting.
    static QString NotStartedText();

    // Marks a statement handle (SQLHSTMT) as executing on this connection
    // for the scope's life, so CancelRunning reaches it. For the classes of
    // this layer, around each call that waits for the server. Raises
    // NotStartedText() (HY008) when the connection is stopping.
    class TExecuting {
    public:
        TExecuting(TUniConnection& connection, void* statement);
        ~TExecuting();
        TExecuting(const TExecuting&) = delete;
        TExecuting& operator=(const TExecuting&) = delete;
        // CancelRunning reached the statement while the scope lived.
        bool Cancelled() const;

    private:
        TUniConnection& m_connection;
    };
    // For tests: called on the thread of the work around each call that
    // waits for the server, with false before the call (a stop asked then
    // comes between two calls) and true once it returned, while it is still
    // known as executing (a stop asked then reaches a statement whose call
    // is over). A test holds the work there to ask for a stop at that very
    // moment.
    std::function<void(bool returned)> AroundExecuting;

    // ---- Transactions ----------------------------------------------------
    // A failure that took the whole transaction with it raises with
    // Exception::TransactionLost (see platform/Exception.h); so does every
    // failing Commit: its transaction is gone.
    void StartTransaction(); // raises when one is active or not connected
    // Commits and returns to autocommit. Never reports a commit done over a
    // connection that is gone (some drivers answer a commit there with
    // success, having sent nothing). A commit whose connection broke while
    // it ran raises with Exception::CommitInDoubt as well. Asked after a
    // stop (CancelRunning), it rolls back instead and raises NotStartedText().
    void Commit();
    void Rollback(); // rolls back and returns to autocommit
    bool InTransaction() const { return m_inTransaction; }

    // ---- The server ---------------------------------------------------------
    // The server's version text as the driver reports it ("11.05.0800",
    // "15.0.18").
    QString ServerVersion() const;
    // The product name of the server ("DB2/LINUXX8664", "PostgreSQL").
    QString DBMSName() const;
    // Whether the server is a DB2 server (decides DB2's own type codes for
    // large-object parameters).
    bool IsDB2Server() const;

    // Whether `name` is an ODBC data source name, without regard to case.
    static bool IsDataSourceName(const QString& name);
    // Where the driver manager looks, for telling a user what it did not
    // find: the odbc.ini files of data sources and the odbcinst.ini files
    // of drivers it reads, in its order.
    static QStringList DataSourceFiles();
    static QStringList DriverFiles();
    // The library of an ODBC driver (a path stays itself, a name is looked
    // up in odbcinst.ini); empty when no driver of that name is registered.
    static QString DriverLibrary(const QString& driver);

    // ---- For the classes of this layer ------------------------------------
    // The ODBC connection handle (SQLHDBC); raises "Connection is not
    // connected" when not connected.
    void* Handle() const;
    const TUniProvider& Provider() const;
    // The failure of a statement on this connection as it is raised: the
    // loss of the transaction when the connection is gone by now, whatever
    // the driver said.
    Exception StatementError(const std::exception& failure) const;
    void AttachDataSet(TUniDataSet* dataSet);
    void DetachDataSet(TUniDataSet* dataSet);

private:
    void CheckConnected() const;
    void EndTransaction(bool commit);

    QString m_providerName;
    QString m_server;
    int m_port = 0;
    QString m_database;
    QString m_username;
    QString m_password;
    QString m_driver;
    bool m_loginPrompt = false;
    int m_loginTimeout = DefaultLoginTimeout;
    int m_keepAliveTimeout = 0;
    TUniOptions m_specificOptions;

    struct TOdbc;
    std::unique_ptr<TOdbc> m_odbc;
    bool m_connected = false;
    bool m_inTransaction = false;
    quint64 m_connectSerial = 0;
    QString m_dbmsName;
    QString m_serverVersion;
    std::vector<TUniDataSet*> m_dataSets; // not owned; they detach themselves
    // The statement executing now (not owned), guarded so that a cancel
    // never reaches a handle that is freed, and whether the work is being
    // stopped, guarded with it so that no call starts after a stop.
    mutable std::mutex m_executingMutex;
    void* m_executing = nullptr;
    // CancelRunning cancelled the statement executing now.
    bool m_cancelled = false;
    // CancelRunning was asked since the last AcceptStatements.
    bool m_stopping = false;
};
