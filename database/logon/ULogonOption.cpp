/*
 * Stores and reloads the password part of a logon, in the registry or in an ini section, and keeps
 * the list of saved connections with the one last used per side. Both save methods first check
 * that the password can be encrypted, then write the flags and the text; both load methods read
 * PasswordEncrypted first, because it decides how the text is decoded. Connection names are
 * escaped, since a backslash would split a registry key into nested subkeys.
 */
#include "database/logon/ULogonOption.h"

#include "core/crypt/UCryptUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/settings/URegistryUtil.h"
#include "core/text/UStringList.h"
#include "platform/settings/Registry.h"

#include <QFile>
#include <QFileInfo>

void TLogonOption::CheckPasswordsStorable(bool sessionFile) const
{
    if ((sessionFile || SavePassword) && !Password.isEmpty())
        EncryptPassword(Password);
}

void TLogonOption::LoadFromRegistry(const QString& connectionName)
{
    const QString key = StoredKeyPath(connectionName);
    SavePassword = ReadRegistryBool(key, QStringLiteral("Save Password"), false);
    PasswordEncrypted = ReadRegistryBool(key, QStringLiteral("PasswordEncrypted"), false);
    Password = DecryptStoredPassword(Registry::ReadString(key, QStringLiteral("Password")).value_or(QString()),
                                     PasswordEncrypted);
}

void TLogonOption::SaveToRegistry(const QString& connectionName)
{
    // Must stay ahead of the first write: the virtual call also runs a subclass's checks, and an
    // exception here leaves the stored entry as it was.
    CheckPasswordsStorable(false);
    const QString key = GetKeyPath(connectionName);
    WriteRegistryBool(key, QStringLiteral("Save Password"), SavePassword);
    WriteRegistryBool(key, QStringLiteral("PasswordEncrypted"), true);
    // Without SavePassword an empty string is written, which also replaces a password stored
    // earlier under this name.
    WriteRegistryString(key, QStringLiteral("Password"),
                        SavePassword && !Password.isEmpty() ? EncryptPassword(Password) : QString());
}

void TLogonOption::LoadFromIni(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    SavePassword = ini.ReadBool(section, QStringLiteral("SavePassword"), false);
    PasswordEncrypted = ini.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
    Password = DecryptStoredPassword(ini.ReadString(section, QStringLiteral("Password"), QString()), PasswordEncrypted);
}

void TLogonOption::SaveToIni(const QString& fileName, const QString& section)
{
    CheckPasswordsStorable(true);
    TIniFile ini(fileName);
    ini.WriteBool(section, QStringLiteral("SavePassword"), SavePassword);
    ini.WriteBool(section, QStringLiteral("PasswordEncrypted"), true);
    // Owner-only access is asked for before the password is handed to the ini; a logon without a
    // password leaves the file's permissions alone.
    if (!Password.isEmpty())
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.WriteString(section, QStringLiteral("Password"), Password.isEmpty() ? QString() : EncryptPassword(Password));
}

QString TLogonOption::GetKeyPath(const QString& connectionName) const
{
    return GetListKey() + u'\\' + EscapeKeyName(connectionName);
}

QString TLogonOption::StoredKeyPath(const QString& connectionName) const
{
    const QString key = GetKeyPath(connectionName);
    // For a\b the key a//b is tried first, then a_$slash$_b; when neither exists the current form
    // is returned. A name without a backslash is the same in both forms, so it needs no lookup.
    if (!connectionName.contains(u'\\') || Registry::KeyExists(key))
        return key;
    const QString older = GetListKey() + u'\\' + QString(connectionName).replace(u'\\', QStringLiteral("_$slash$_"));
    return Registry::KeyExists(older) ? older : key;
}

QString TLogonOption::EscapeKeyName(const QString& name)
{
    return QString(name).replace(u'\\', QStringLiteral("//"));
}

QString TLogonOption::UnescapeKeyName(const QString& name)
{
    return QString(name)
        .replace(QStringLiteral("//"), QStringLiteral("\\"))
        .replace(QStringLiteral("_$slash$_"), QStringLiteral("\\"));
}

void TLogonOption::LoadServerList(TStringList& list) const
{
    list.Clear();
    for (const QString& name : Registry::SubKeyNames(GetListKey()))
        if (name.compare(QStringLiteral("LastTime"), Qt::CaseInsensitive) != 0)
            list.Add(UnescapeKeyName(name));
}

QString TLogonOption::GetLastServer(const QString& side) const
{
    // The value sits on the list key itself, beside the connection subkeys: side Source reads
    // LastSourceServer, an empty side LastServer.
    return Registry::ReadString(GetListKey(), QStringLiteral("Last") + side + QStringLiteral("Server"))
        .value_or(QString());
}

void TLogonOption::SetLastServer(const QString& connectionName, const QString& side)
{
    WriteRegistryString(GetListKey(), QStringLiteral("Last") + side + QStringLiteral("Server"), connectionName);
}
