/*
 * Carries the values of a DB2 logon between the registry, ini files, the command line and a
 * connection. Each load fills the same text fields, and WriteToConnection turns them into driver,
 * address and credentials. m_protocolDefaulted records whether LoadFromParams had to supply
 * "Standard" itself, since only a chosen "Standard" may drop the host and port. After a failed
 * connect, ExplainConnectFailure examines the connection, not these fields, and looks for a driver
 * that is missing.
 */
#include "database/db2/UDB2DBLogonOption.h"

#include "core/log/ULog.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/settings/URegistryUtil.h"
#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "database/db2/UConfigCliDlg.h"
#include "platform/Exception.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"

#include <QFileInfo>

namespace {

// The command-line names of the logon values, in the order of the text.
struct ParamName {
    const char16_t* prefixed;
    // Null when the value has no unprefixed name, so each loop must test it before use.
    const char16_t* plain;
    // A pointer to the member lets one loop read or write the right field for every entry of the
    // table.
    QString TDB2DBLogonOption::*field;
};

// The server names fill Database, which can hold a data source name as well as a database; the
// machine's address has its own entry, hostname.
constexpr ParamName ParamNames[] = {
    {u"db2_username", u"username", &TDB2DBLogonOption::Username},
    {u"db2_password", u"password", &TDB2DBLogonOption::Password},
    {u"db2_server", u"server", &TDB2DBLogonOption::Database},
    {u"db2_protocol", u"protocol", &TDB2DBLogonOption::Protocol},
    {u"db2_hostname", u"hostname", &TDB2DBLogonOption::Hostname},
    {u"db2_port", u"port", &TDB2DBLogonOption::Port},
    {u"db2_unicode", nullptr, &TDB2DBLogonOption::UseUnicode},
};

QString ReadText(const QString& key, const QString& name)
{
    return Registry::ReadString(key, name).value_or(QString());
}

} // namespace

// Stops at the first missing value, so ErrorText names one problem at a time and has meaning only
// after a false result. Host and port are not demanded, because a data source brings its own
// address.
bool TDB2DBLogonOption::Validate()
{
    if (Username.isEmpty())
        ErrorText = QStringLiteral("Please enter Username.");
    else if (Password.isEmpty())
        ErrorText = QStringLiteral("Please enter Password.");
    else if (Database.isEmpty())
        ErrorText = QStringLiteral("Please choose/enter Server.");
    else
        return true;
    return false;
}

void TDB2DBLogonOption::LoadFromRegistry(const QString& connectionName)
{
    TDBLogonOption::LoadFromRegistry(connectionName);
    const QString key = StoredKeyPath(connectionName);
    Hostname = ReadText(key, QStringLiteral("Hostname"));
    Port = ReadText(key, QStringLiteral("Port"));
    Username = ReadText(key, QStringLiteral("Username"));
    Database = ReadText(key, QStringLiteral("Database"));
    // Entries that hold the name under "Server" are still read. SaveToRegistry writes "Database",
    // which takes precedence from then on.
    if (Database.isEmpty())
        Database = ReadText(key, QStringLiteral("Server"));
    Protocol = ReadText(key, QStringLiteral("Protocol"));
    // A protocol read from storage counts as chosen, even if an earlier LoadFromParams had
    // supplied the default.
    m_protocolDefaulted = false;
}

void TDB2DBLogonOption::SaveToRegistry(const QString& connectionName)
{
    TDBLogonOption::SaveToRegistry(connectionName);
    const QString key = GetKeyPath(connectionName);
    WriteRegistryString(key, QStringLiteral("Hostname"), Hostname);
    WriteRegistryString(key, QStringLiteral("Port"), Port);
    WriteRegistryString(key, QStringLiteral("Username"), Username);
    WriteRegistryString(key, QStringLiteral("Database"), Database);
    WriteRegistryString(key, QStringLiteral("Protocol"), Protocol);
}

void TDB2DBLogonOption::LoadFromIni(const QString& fileName, const QString& section)
{
    TDBLogonOption::LoadFromIni(fileName, section);
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    Hostname = ini.ReadString(section, QStringLiteral("Hostname"), QString());
    // A missing port becomes the default port here, whereas the registry load leaves it empty.
    Port = ini.ReadString(section, QStringLiteral("Port"), QString::number(DefaultPort));
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
    Protocol = ini.ReadString(section, QStringLiteral("Protocol"), QString());
    m_protocolDefaulted = false;
}

void TDB2DBLogonOption::SaveToIni(const QString& fileName, const QString& section)
{
    TDBLogonOption::SaveToIni(fileName, section);
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("Hostname"), Hostname);
    ini.WriteString(section, QStringLiteral("Port"), Port);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Database"), Database);
    ini.WriteString(section, QStringLiteral("Protocol"), Protocol);
}

// Overwrites every field listed in ParamNames, with an empty text where no parameter was given, so
// values loaded earlier do not survive in them.
void TDB2DBLogonOption::LoadFromParams(const TStringList& params)
{
    for (const ParamName& p : ParamNames) {
        // The prefixed name wins: with db2_port=50001 and port=50000, Port becomes "50001". A
        // prefixed value that is empty or blank counts as not given and falls back to the plain
        // name.
        QString value = params.Values(QString::fromUtf16(p.prefixed)).trimmed();
        if (value.isEmpty() && p.plain)
            value = params.Values(QString::fromUtf16(p.plain)).trimmed();
        this->*p.field = value;
    }
    // Must be noted before the default is filled in, after which a supplied "Standard" looks the
    // same as a typed one.
    m_protocolDefaulted = Protocol.isEmpty();
    if (m_protocolDefaulted)
        Protocol = QStringLiteral("Standard");
    UseUnicode = UseUnicode.isEmpty() ? QStringLiteral("False") : UseUnicode.toLower();
}

// Gives thirteen names: seven prefixed and six plain, as db2_unicode has no plain form.
QStringList TDB2DBLogonOption::GetParamNames() const
{
    QStringList names;
    for (const ParamName& p : ParamNames) {
        names << QString::fromUtf16(p.prefixed);
        if (p.plain)
            names << QString::fromUtf16(p.plain);
    }
    return names;
}

// Each pair begins with a blank, so the text can follow a program name directly, and the quotes
// keep values with blanks in one piece. Only the prefixed names are written, which LoadFromParams
// prefers. The password is part of the text.
QString TDB2DBLogonOption::GetCmdLineText() const
{
    QString text;
    for (const ParamName& p : ParamNames)
        text += u' ' + QString::fromUtf16(p.prefixed) + QStringLiteral("=\"") + this->*p.field + u'"';
    return text;
}

void TDB2DBLogonOption::WriteToConnection(TUniConnection& connection)
{
    // The port is parsed before the connection is touched, so a text such as "50x00" throws and
    // leaves the connection unchanged, even where the port would be left out below. An empty port
    // stays 0.
    int port = 0;
    if (!Port.isEmpty()) {
        bool isNumber = false;
        port = Port.toInt(&isNumber, 10);
        if (!isNumber)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(Port));
    }
    // The driver is looked up on each call, so a folder newly chosen in the dialog applies from
    // the next connection on.
    connection.SetDriver(GetCLIDriver());
    // A server given replaces a data source's catalogued address, so a
    // chosen "Standard" leaves out the host and port the logon form keeps
    // hidden.
    const bool catalogued = UsesCataloguedAddress();
    // Logged only when a host was really given; otherwise nothing of the logon is lost.
    if (catalogued && !Hostname.trimmed().isEmpty())
        LogAddressLeftOut();
    // Server and port are dropped together, as an empty text and 0, so that no half of the logon's
    // address mixes with the catalogued one.
    connection.SetServer(catalogued ? QString() : Hostname);
    connection.SetPort(catalogued ? 0 : port);
    connection.SetDatabase(Database);
    connection.SetUsername(Username);
    connection.SetPassword(Password);
    connection.SetSpecificOption(QStringLiteral("UseUnicode"), UseUnicode);
}

void TDB2DBLogonOption::ReadFromConnection(const TUniConnection& connection)
{
    Username = connection.Username();
    Password = connection.Password();
    UseUnicode = connection.SpecificOption(QStringLiteral("UseUnicode"));
    TStringList server;
    SplitText(connection.Server(), u';', server);
    Database = server.Values(QStringLiteral("Database"));
    Protocol = server.Values(QStringLiteral("Protocol"));
    Hostname = server.Values(QStringLiteral("Hostname"));
    Port = server.Values(QStringLiteral("Port"));
    m_protocolDefaulted = false;
}

// When the command line names a data source and a host but no protocol, "Standard" is merely the
// default and this returns false, so the host is still used. The same logon with
// db2_protocol=standard returns true, as case does not matter.
bool TDB2DBLogonOption::UsesCataloguedAddress() const
{
    // A tunnel needs the database's port on the SSH host and is an address
    // of its own.
    return Protocol.compare(u"Standard", Qt::CaseInsensitive) == 0 && !m_protocolDefaulted && !UseSSH &&
           TUniConnection::IsDataSourceName(Database);
}

// Expects a host that is not blank, which WriteToConnection checks before calling. The port is
// mentioned only if there is one: "the host db1 and port 50000", or just "the host db1".
void TDB2DBLogonOption::LogAddressLeftOut() const
{
    QString address = QStringLiteral("the host ") + Hostname.trimmed();
    if (!Port.trimmed().isEmpty())
        address += QStringLiteral(" and port ") + Port.trimmed();
    const QString text = QStringLiteral("Protocol \"Standard\": the data source ") + Database.trimmed() +
                         QStringLiteral(" is reached at the address it catalogues; ") + address +
                         QStringLiteral(" of the logon are left out (protocol \"TCPIP\" uses them).");
    LogInfo(text);
    TLog::GetLogger(QStringLiteral("cmdline"))->LogInfo(text);
}

namespace {

QString SettingsFileOfDriverName()
{
    return Registry::StorageFileName(QString::fromLatin1(kCLIDriverListKey));
}

// Why the DB2 driver of a logon without a data source cannot be loaded;
// empty when it is there (the failure is then another one).
QString MissingDriverText(const QString& driver)
{
    const QString prefix = QStringLiteral("Without a data source the logon ");
    // A slash means GetCLIDriver built a path from the chosen folder. Such a driver is loaded
    // directly, so only the file itself matters and no registration is looked up.
    if (driver.contains(u'/')) {
        if (QFileInfo::exists(driver))
            return {};
        return prefix + QStringLiteral("loads the DB2 CLI driver library ") + driver +
               QStringLiteral(" of the DB2 CLI driver folder chosen in the logon form, which does not exist.");
    }
    const QString asked = prefix + QStringLiteral("asks unixODBC for the DB2 driver \"") + driver + u'"';
    const QString library = TUniConnection::DriverLibrary(driver);
    if (!library.isEmpty()) {
        // A library registered without a leading slash is searched for by the system loader, so a
        // file test could not prove it missing; it counts as present and no text is given.
        if (!library.startsWith(u'/') || QFileInfo::exists(library))
            return {};
        return asked + QStringLiteral(", registered with the library ") + library +
               QStringLiteral(", which does not exist.");
    }
    // A name other than the default comes from the registry setting, so the text then blames that
    // setting. With the default name it mentions the setting at the end instead, as a way to pick
    // another section.
    const bool named = driver != QLatin1String(TDB2UniProvider::kDefaultDriverName);
    const QString setting = QStringLiteral("the value CLIDriverName of ") + SettingsFileOfDriverName();
    return asked + (named ? QStringLiteral(" (named by ") + setting + u')' : QString()) +
           QStringLiteral(", which is not registered: add a section [") + driver +
           QStringLiteral("] with Driver = <instance>/lib/libdb2o.so to ") +
           TUniConnection::DriverFiles().join(QStringLiteral(" or ")) +
           (named ? QString() : QStringLiteral(" (") + setting + QStringLiteral(" names another section)")) +
           QStringLiteral(", or choose the DB2 CLI driver folder in the logon form.");
}

} // namespace

QString TDB2DBLogonOption::ExplainConnectFailure(const TUniConnection& connection) const
{
    // Through a data source the driver manager found both; the driver's
    // own words tell the rest.
    const QString database = connection.Database().trimmed();
    // An empty result means there is nothing to add to the driver's own message.
    if (database.isEmpty() || TUniConnection::IsDataSourceName(database))
        return {};
    // The driver is taken from the connection that failed, since the stored setting may have
    // changed after the attempt. A blank one is examined under the default name.
    const QString driver = connection.Driver().trimmed().isEmpty()
                               ? QString::fromLatin1(TDB2UniProvider::kDefaultDriverName)
                               : connection.Driver().trimmed();
    const QString missing = MissingDriverText(driver);
    if (missing.isEmpty())
        return {};
    return u'"' + database + QStringLiteral("\" is no data source known to unixODBC, which reads them from ") +
           TUniConnection::DataSourceFiles().join(QStringLiteral(" and ")) + QStringLiteral(".\n") + missing;
}

QString TDB2DBLogonOption::GetConnectionDescription(const TUniConnection&) const
{
    // Gives "user@SAMPLE" for "Standard", where the host may play no part, and
    // "user@db1:50000:SAMPLE" for any other protocol text, an empty one included.
    if (Protocol == u"Standard")
        return Username + u'@' + Database;
    return Username + u'@' + Hostname + u':' + Port + u':' + Database;
}
