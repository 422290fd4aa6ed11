/*
 * Adds the Unicode switch and the SSH tunnel settings to a stored logon, and carries a logon
 * between storage, the connection and the tunnel. Each load and save runs the base class first,
 * then its own values, and turns to SSHOption last and only when UseSSH is set. Settings flow from
 * storage into the fields, then through ApplyTo into the tunnel and the connection; ReadFrom goes
 * the other way. ApplyTo has to come before Connect, since it also sets the timeouts for the
 * attempt.
 */
#include "database/logon/UDBLogonOption.h"

#include "core/crypt/UCryptUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/settings/URegistryUtil.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBUtil.h"
#include "database/logon/USSHConnection.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"

#include <QFileInfo>

namespace {

QString UnicodeText(bool useUnicode)
{
    return useUnicode ? QStringLiteral("True") : QStringLiteral("False");
}

// The product's setting of that name in seconds; the default when it is
// missing or not a number of seconds (0 and more).
int ReadSecondsSetting(const QString& name, int defaultSeconds)
{
    bool ok = false;
    const int seconds = Registry::ReadString(ProductRegistryKey(), name).value_or(QString()).trimmed().toInt(&ok);
    // A missing value reads as an empty string, which toInt rejects, so it takes the default just
    // as abc or -5 does; 0 is accepted and passed on.
    return ok && seconds >= 0 ? seconds : defaultSeconds;
}

} // namespace

TDBLogonOption::TDBLogonOption() : SSHOption(std::make_unique<TSSHConnectionOption>()) {}

TDBLogonOption::~TDBLogonOption() = default;

void TDBLogonOption::CheckPasswordsStorable(bool sessionFile) const
{
    TLogonOption::CheckPasswordsStorable(sessionFile);
    // The encrypted text is dropped: the call is made for the exception it may raise. The base
    // class's save methods reach this override before their first write, so a failing SSH password
    // also stops the base values from being written.
    if (UseSSH && (sessionFile || SSHOption->SSHSavePassword) && !SSHOption->SSHPassword.isEmpty())
        EncryptPassword(SSHOption->SSHPassword);
}

QString TDBLogonOption::GetListKey() const
{
    // Two kinds are shortened for the key, so PostgreSQL ends in PostgresList and SQL Server in
    // SqlServerList; other kinds are used as they stand. Changing a spelling here would lose sight
    // of entries already saved.
    QString kind = GetDBType();
    if (kind == u"PostgreSQL")
        kind = QStringLiteral("Postgres");
    else if (kind == u"SQL Server")
        kind = QStringLiteral("SqlServer");
    return QStringLiteral("Software\\Quillmar\\") + kind + QStringLiteral("List");
}

void TDBLogonOption::LoadFromRegistry(const QString& connectionName)
{
    TLogonOption::LoadFromRegistry(connectionName);
    const QString key = StoredKeyPath(connectionName);
    UseUnicode = UnicodeText(ReadRegistryBool(key, QStringLiteral("UseUnicode"), false));
    UseSSH = ReadRegistryBool(key, QStringLiteral("UseSSH"), false);
    if (UseSSH)
        SSHOption->LoadFromRegistry(key);
}

void TDBLogonOption::SaveToRegistry(const QString& connectionName)
{
    TLogonOption::SaveToRegistry(connectionName);
    const QString key = GetKeyPath(connectionName);
    WriteRegistryBool(key, QStringLiteral("UseUnicode"), TextToBool(UseUnicode));
    WriteRegistryBool(key, QStringLiteral("UseSSH"), UseSSH);
    if (UseSSH)
        SSHOption->SaveToRegistry(key);
}

void TDBLogonOption::LoadFromIni(const QString& fileName, const QString& section)
{
    TLogonOption::LoadFromIni(fileName, section);
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    UseUnicode = UnicodeText(ini.ReadBool(section, QStringLiteral("UseUnicode"), false));
    UseSSH = ini.ReadBool(section, QStringLiteral("UseSSH"), false);
    if (UseSSH)
        SSHOption->LoadFromIni(fileName, section);
}

void TDBLogonOption::SaveToIni(const QString& fileName, const QString& section)
{
    TLogonOption::SaveToIni(fileName, section);
    {
        // The block ends the life of this TIniFile before SSHOption is given the same file name to
        // write to.
        TIniFile ini(fileName);
        ini.WriteBool(section, QStringLiteral("UseUnicode"), TextToBool(UseUnicode));
        ini.WriteBool(section, QStringLiteral("UseSSH"), UseSSH);
        ini.WriteString(section, QStringLiteral("DBType"), GetDBType());
    }
    if (UseSSH)
        SSHOption->SaveToIni(fileName, section);
}

QString TDBLogonOption::GetDescription() const
{
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
        .arg(GetDBType(), UseSSH ? QStringLiteral("-1") : QStringLiteral("0"), UseUnicode);
}

void TDBLogonOption::ReadFrom(const TUniConnection& connection, const TSSHConnection& tunnel)
{
    UseSSH = tunnel.Connected();
    SSHOption->ReadFrom(tunnel);
    ReadFromConnection(connection);
}

void TDBLogonOption::ApplyTo(TUniConnection& connection, TSSHConnection& tunnel)
{
    SSHOption->ApplyTo(tunnel);
    WriteToConnection(connection);
    ApplyTimeouts(connection);
}

void TDBLogonOption::Connect(TUniConnection& connection) const
{
    try {
        connection.Connect();
    } catch (const std::exception& e) {
        const QString explanation = ExplainConnectFailure(connection);
        // With nothing to add, the bare throw passes the original exception on with its own type.
        if (explanation.isEmpty())
            throw;
        throw Exception::Rewrapped(e, ExceptionMessage(e) + u'\n' + explanation);
    }
}

void TDBLogonOption::ApplyTimeouts(TUniConnection& connection)
{
    connection.SetLoginTimeout(ReadSecondsSetting(LogonTimeoutValueName, TUniConnection::DefaultLoginTimeout));
    connection.SetKeepAliveTimeout(ReadSecondsSetting(KeepAliveTimeoutValueName, DefaultKeepAliveTimeout));
}

QString TDBLogonOption::GetConnectionDescription(const TUniConnection& connection) const
{
    return MakeConnectionText(connection);
}
