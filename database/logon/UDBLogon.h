#pragma once

#include <QPointer>
#include <QString>

#include <memory>

class TDBLogonForm;
class TDBLogonOption;
class TSSHConnection;
class TStringList;
class TUniConnection;
class TUniProvider;

// How a logon form is shown: a configuration test, a single logon, the
// logon of several databases (this program), switching a side's database.
enum TFormUseMode { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };

// Everything one side needs to log on: the connection, the provider of its
// kind (made by name), the optional SSH tunnel, the kind's logon option
// and, in the window mode, the kind's logon form. Logs on from a session
// file section or command-line pairs, checks an open connection before a
// run, and disconnects.
//
// Creation by name, in this order: the provider ("DB2UniProvider.
// TDB2UniProvider", checked as a TComponent to TUniProvider), then the
// logon option ("UDB2DBLogonOption.TDB2DBLogonOption"); the form
// ("UDB2LogonForm.TDB2LogonForm") when GetLogonForm is first called. A name
// that is not registered raises "Can not find class type: " + name.
class TDBLogon {
public:
    explicit TDBLogon(const QString& kind);
    ~TDBLogon();
    TDBLogon(const TDBLogon&) = delete;
    TDBLogon& operator=(const TDBLogon&) = delete;

    QString Kind() const { return m_kind; }
    TUniConnection& Connection() const { return *m_connection; }
    TSSHConnection& SSHConnection() const { return *m_sshConnection; }
    TUniProvider& Provider() const { return *m_provider; }

    // The kind's form bound to this logon's tunnel, option and connection;
    // made on the first call, in the window mode only (raises without a
    // QApplication). The logon keeps it; the caller shows it.
    TDBLogonForm* GetLogonForm();
    TDBLogonOption& GetDBLogonOption() const { return *m_logonOption; }

    // Logs on with the [section] of a session file, through the SSH tunnel
    // when the section asks for one. True when connected. Raises "Can not
    // via ini login database <database>. " + the error (after "At SSH
    // connect: " when the tunnel failed).
    bool LogonByIni(const QString& fileName, const QString& section);
    // Logs on with command-line name=value pairs, never through a tunnel.
    // Raises "Can not via cmd login database <database>. " + the error.
    bool LogonByCmdLine(const TStringList& params);
    // Disconnects the connection, then the tunnel.
    void Disconnect();
    bool IsConnected() const;
    // Whether the connection is usable: runs the kind's test query; when it
    // fails, the connection is closed and opened again, and the answer is
    // whether that worked (a failed reopen shows its message; nothing raises).
    bool CheckConnection();
    // The option's name of the connection (user@database for DB2).
    QString GetConnectionDescription() const;

    // The provider's qualified class name of a kind:
    // "DB2UniProvider.TDB2UniProvider" for "DB2".
    static QString ProviderClassName(const QString& kind);

private:
    void CreateProvider();
    // Connects; on an error the tunnel is closed again and `prefix` +
    // database + ". " + the message is raised.
    void ConnectOrRaise(const QString& prefix);

    QString m_kind;
    // Members are destroyed bottom-up: form, option, tunnel, provider, connection.
    std::unique_ptr<TUniConnection> m_connection;
    std::unique_ptr<TUniProvider> m_provider;
    std::unique_ptr<TSSHConnection> m_sshConnection;
    std::unique_ptr<TDBLogonOption> m_logonOption;
    // A window may take the form in as its child (the two-database logon
    // dialog does), and Qt then frees it with that window: the pointer
    // notices, and the logon frees only a form that still exists.
    QPointer<TDBLogonForm> m_logonForm;
};
