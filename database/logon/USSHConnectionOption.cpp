/*
 * Moves SSH tunnel settings between a live tunnel, the registry and a session file. Loading
 * decrypts the password into memory, ReadFrom and ApplyTo copy it in the clear, and both save
 * methods write it scrambled with SSHPasswordEncrypted set to true. The two stores differ: the
 * registry honours SSHSavePassword, while the session file gets any password that is not empty.
 */
#include "database/logon/USSHConnectionOption.h"

#include "core/crypt/UCryptUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/settings/URegistryUtil.h"
#include "database/logon/USSHConnection.h"
#include "platform/settings/Registry.h"

#include <QFile>
#include <QFileInfo>

// Takes only the four logon values; SSHSavePassword and SSHPasswordEncrypted keep what they had.
void TSSHConnectionOption::ReadFrom(const TSSHConnection& tunnel)
{
    SSHHost = tunnel.SSHHost;
    SSHPort = tunnel.SSHPort;
    SSHUserName = tunnel.SSHUserName;
    SSHPassword = tunnel.SSHPassword;
}

// Copies fields and opens nothing: a running tunnel takes up the new values at its next Connect.
// LocalPort and DestPort are not set here.
void TSSHConnectionOption::ApplyTo(TSSHConnection& tunnel) const
{
    tunnel.SSHHost = SSHHost;
    tunnel.SSHPort = SSHPort;
    tunnel.SSHUserName = SSHUserName;
    tunnel.SSHPassword = SSHPassword;
}

void TSSHConnectionOption::LoadFromRegistry(const QString& keyPath)
{
    SSHHost = Registry::ReadString(keyPath, QStringLiteral("SSHHost")).value_or(QString());
    SSHPort = ReadRegistryInteger(keyPath, QStringLiteral("SSHPort"));
    SSHUserName = Registry::ReadString(keyPath, QStringLiteral("SSHUserName")).value_or(QString());
    SSHSavePassword = ReadRegistryInteger(keyPath, QStringLiteral("SSHSavePassword")) != 0;
    // Read before the password, because DecryptStoredPassword needs to know whether the stored
    // text is scrambled; a missing flag means it is not.
    SSHPasswordEncrypted = ReadRegistryBool(keyPath, QStringLiteral("SSHPasswordEncrypted"), false);
    SSHPassword = DecryptStoredPassword(
        Registry::ReadString(keyPath, QStringLiteral("SSHPassword")).value_or(QString()), SSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToRegistry(const QString& keyPath) const
{
    // Scrambled before the first write, so an exception here leaves the entry untouched. With
    // saving off the text is empty, and writing it below replaces a password stored earlier.
    const QString scrambled = SSHSavePassword && !SSHPassword.isEmpty() ? EncryptPassword(SSHPassword) : QString();
    WriteRegistryString(keyPath, QStringLiteral("SSHHost"), SSHHost);
    WriteRegistryInteger(keyPath, QStringLiteral("SSHPort"), SSHPort);
    WriteRegistryString(keyPath, QStringLiteral("SSHUserName"), SSHUserName);
    WriteRegistryBool(keyPath, QStringLiteral("SSHSavePassword"), SSHSavePassword);
    WriteRegistryBool(keyPath, QStringLiteral("SSHPasswordEncrypted"), true);
    WriteRegistryString(keyPath, QStringLiteral("SSHPassword"), scrambled);
}

void TSSHConnectionOption::LoadFromIni(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    SSHHost = ini.ReadString(section, QStringLiteral("SSHHost"), QString());
    // A missing port falls back to 22 here, whereas the registry read raises.
    SSHPort = ini.ReadInteger(section, QStringLiteral("SSHPort"), 22);
    SSHUserName = ini.ReadString(section, QStringLiteral("SSHUserName"), QString());
    SSHSavePassword = ini.ReadBool(section, QStringLiteral("SSHSavePassword"), false);
    SSHPasswordEncrypted = ini.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
    SSHPassword =
        DecryptStoredPassword(ini.ReadString(section, QStringLiteral("SSHPassword"), QString()), SSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToIni(const QString& fileName, const QString& section) const
{
    const QString scrambled = SSHPassword.isEmpty() ? QString() : EncryptPassword(SSHPassword);
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("SSHHost"), SSHHost);
    ini.WriteInteger(section, QStringLiteral("SSHPort"), SSHPort);
    ini.WriteString(section, QStringLiteral("SSHUserName"), SSHUserName);
    ini.WriteBool(section, QStringLiteral("SSHSavePassword"), SSHSavePassword);
    ini.WriteBool(section, QStringLiteral("SSHPasswordEncrypted"), true);
    // Access is narrowed before the password is written; with no password the permissions stay as
    // they are.
    if (!scrambled.isEmpty())
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.WriteString(section, QStringLiteral("SSHPassword"), scrambled);
}
