#pragma once

#include "core/rtti/UObject.h"

#include <QString>
#include <QStringList>

class TStringList;

// Everything needed to log on to one database, kept in three places: the
// recent-connection list in the registry (one subkey per connection under
// GetListKey), a section of a session file, and name=value pairs of the
// command line. This root holds the password and its save flags; stored,
// the password is always scrambled (EncryptPassword).
class TLogonOption : public TObject {
    LVX_CLASS(TLogonOption)
public:
    QString Password;
    bool SavePassword = false;
    // Whether the stored password text was scrambled (taken from storage;
    // every write stores it scrambled).
    bool PasswordEncrypted = false;
    // The message of the last failed Validate.
    QString ErrorText;

    virtual QString GetListKey() const = 0;
    virtual bool Validate() = 0;
    // Reading a registry entry or section overwrites only what it stores.
    virtual void LoadFromRegistry(const QString& connectionName);
    // The password is stored only when SavePassword is set.
    virtual void SaveToRegistry(const QString& connectionName);
    virtual void LoadFromIni(const QString& fileName, const QString& section);
    // The password is always stored (scrambled); a file that holds one is
    // made readable by the user only.
    virtual void SaveToIni(const QString& fileName, const QString& section);
    virtual QString GetKindName() const = 0;
    virtual void LoadFromParams(const TStringList& params) = 0;
    // The argument names LoadFromParams reads, so that the command line can
    // tell a misspelt argument from a logon value.
    virtual QStringList GetParamNames() const = 0;
    virtual QString GetCmdLineText() const = 0;
    virtual QString GetDescription() const { return QString(); }

    // The registry key of a saved connection: GetListKey + "\" + escaped name.
    QString GetKeyPath(const QString& connectionName) const;
    // "\" becomes "//" in a subkey name; reading also takes the older
    // "_$slash$_" for "\".
    static QString EscapeKeyName(const QString& name);
    static QString UnescapeKeyName(const QString& name);
    // The names of the saved connections (not "LastTime").
    void LoadServerList(TStringList& list) const;
    // The connection last used on a side ("Source", "Dest" or empty).
    QString GetLastServer(const QString& side) const;
    void SetLastServer(const QString& connectionName, const QString& side);

protected:
    // The key a saved connection is read from: GetKeyPath, or the subkey an
    // older version wrote with "_$slash$_" for "\" when only that exists.
    QString StoredKeyPath(const QString& connectionName) const;
    // Raises, before anything is written, when a password that would be
    // stored cannot be scrambled, so that no entry is left half written.
    virtual void CheckPasswordsStorable(bool sessionFile) const;
};
