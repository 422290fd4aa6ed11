#pragma once

#include "database/logon/UDBLogonOption.h"

// The logon of a DB2 database: user, the database name or catalogued
// alias, and for protocol "TCPIP" the host and port of the server.
class TDB2DBLogonOption : public TDBLogonOption {
    LVX_CLASS(TDB2DBLogonOption)
public:
    QString Username;
    // The database name or catalogued alias (the "server" of the forms and
    // the command line).
    QString Database;
    // "TCPIP" or "Standard".
    QString Protocol;
    QString Hostname;
    // A decimal number as text.
    QString Port;

    QString GetDBType() const override { return QStringLiteral("DB2"); }
    // In order: "Please enter Username.", "Please enter Password.",
    // "Please choose/enter Server."; ErrorText is left alone on success.
    bool Validate() override;
    void LoadFromRegistry(const QString& connectionName) override;
    void SaveToRegistry(const QString& connectionName) override;
    // A section without "Port" reads the DB2 port 50000.
    void LoadFromIni(const QString& fileName, const QString& section) override;
    void SaveToIni(const QString& fileName, const QString& section) override;
    // db2_username, db2_password, db2_server, db2_protocol, db2_hostname,
    // db2_port (each also without "db2_"; the prefixed one wins when not
    // blank) and db2_unicode. A missing protocol is "Standard", a missing
    // unicode switch "False". The SSH and save settings stay as they are.
    // A "Standard" filled in for a missing protocol still lets a host of the
    // line win (see WriteToConnection).
    void LoadFromParams(const TStringList& params) override;
    QStringList GetParamNames() const override;
    // ' db2_username="..." db2_password="..." ...', values as they stand.
    QString GetCmdLineText() const override;

    // Server := Hostname, Port (empty means the driver's default; any other
    // text that is not a decimal number raises), Database, user, password
    // and the "UseUnicode" option; the driver of a logon without a data
    // source from the CLI driver settings (UConfigCliDlg). The protocol stays
    // with the option, but decides the address: a "Standard" that was chosen
    // (not filled in for a command line without protocol) reaches a Database
    // that is an ODBC data source at the address the data source catalogues,
    // so server and port stay empty, unless an SSH tunnel carries the logon;
    // a host so left out is logged (run log and debug log, at info level)
    // with its port, so a job that went to that host before can be seen.
    void WriteToConnection(TUniConnection& connection) override;
    // For a database name that is no data source, when the driver of a
    // logon without one cannot be found: that the name is no data source
    // (and which odbc.ini files were read), and that the driver is not
    // registered (its name, where the name comes from and where to register
    // it) or that its library does not exist.
    QString ExplainConnectFailure(const TUniConnection& connection) const override;
    // User, password and "UseUnicode" from the connection; database,
    // protocol, host and port from its server text read as
    // "Database=...;Protocol=...;Hostname=...;Port=...".
    void ReadFromConnection(const TUniConnection& connection) override;
    // From the option's own values, whatever the connection holds:
    // user@database for protocol "Standard", else user@host:port:database.
    QString GetConnectionDescription(const TUniConnection& connection) const override;

    static constexpr int DefaultPort = 50000;

private:
    // Whether the connection goes to the data source's catalogued address
    // rather than to Hostname and Port.
    bool UsesCataloguedAddress() const;
    void LogAddressLeftOut() const;

    // Set by LoadFromParams when the command line named no protocol (so
    // Protocol is "Standard"), cleared by every other load. Command lines,
    // batch files and sessions written before the protocol was asked for
    // name a host without one and rely on that host being the way. Only the
    // command-line mode loads from parameters; it shows no logon form.
    bool m_protocolDefaulted = false;
};
