#pragma once

#include "database/logon/ULogonOption.h"
#include "database/logon/USSHConnectionOption.h"

#include <memory>

class TSSHConnection;
class TUniConnection;

// A logon to a database of some kind: adds the Unicode switch of the
// connection and the optional SSH tunnel.
class TDBLogonOption : public TLogonOption {
    LVX_CLASS(TDBLogonOption)
public:
    TDBLogonOption();
    ~TDBLogonOption() override;

    // "True" or "False" (lower case from the command line), passed on to
    // the connection as it stands.
    QString UseUnicode = QStringLiteral("False");
    bool UseSSH = false;
    const std::unique_ptr<TSSHConnectionOption> SSHOption;

    // "Software\Quillmar\" + kind + "List".
    QString GetListKey() const override;
    // The SSH values are written and read only when UseSSH is set; otherwise
    // the SSH settings of the object stay as they were.
    void LoadFromRegistry(const QString& connectionName) override;
    void SaveToRegistry(const QString& connectionName) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    void SaveToIni(const QString& fileName, const QString& section) override;
    QString GetKindName() const override { return GetDBType(); }
    // "DBType: <kind>, UseSSH: -1|0, UseUnicode: <text>".
    QString GetDescription() const override;

    // The kind's own values from and into the database connection.
    virtual void ReadFromConnection(const TUniConnection& connection) = 0;
    virtual void WriteToConnection(TUniConnection& connection) = 0;
    virtual QString GetDBType() const = 0;
    // UseSSH := whether the tunnel is up; then the tunnel's and the
    // connection's settings.
    virtual void ReadFrom(const TUniConnection& connection, const TSSHConnection& tunnel);
    // The tunnel settings into the tunnel, then WriteToConnection, then
    // ApplyTimeouts.
    virtual void ApplyTo(TUniConnection& connection, TSSHConnection& tunnel);
    // The logon and keep-alive timeouts of the product's settings
    // (LogonTimeout, KeepAliveTimeout: seconds, 0 for the driver's own
    // behaviour), so an unattended run whose server or network does not
    // answer ends with an error instead of waiting for ever.
    static void ApplyTimeouts(TUniConnection& connection);
    static inline const QString LogonTimeoutValueName = QStringLiteral("LogonTimeout");
    static inline const QString KeepAliveTimeoutValueName = QStringLiteral("KeepAliveTimeout");
    static constexpr int DefaultKeepAliveTimeout = 60;
    // Steps around a logon that a kind may need; nothing by default.
    virtual void Init(TUniConnection& connection) {}
    virtual void AfterConnect(TUniConnection& connection) {}
    // Connects the connection this option was applied to. A failure raises
    // the driver's message and SQLSTATE, followed on lines of their own by
    // what ExplainConnectFailure tells of it.
    void Connect(TUniConnection& connection) const;
    // What the kind can tell of a failed logon beyond the driver's words
    // (a name the driver manager does not know, a driver it cannot find),
    // one line each; empty when it has nothing to add.
    virtual QString ExplainConnectFailure(const TUniConnection& connection) const { return {}; }
    // The name of the connection in the recent list and the log:
    // MakeConnectionText of the connection (user@server:port:database).
    virtual QString GetConnectionDescription(const TUniConnection& connection) const;

protected:
    void CheckPasswordsStorable(bool sessionFile) const override;
};
