#pragma once

#include <QString>

class TSSHConnection;

// The SSH tunnel settings of a logon: kept in the registry entry and the
// session section of the logon, applied to the side's TSSHConnection. The
// password is in the clear in memory only; stored, it is scrambled.
class TSSHConnectionOption {
public:
    QString SSHHost;
    int SSHPort = 22;
    QString SSHUserName;
    bool SSHSavePassword = false;
    // Whether the stored password was scrambled (taken from storage).
    bool SSHPasswordEncrypted = false;
    QString SSHPassword;

    void ReadFrom(const TSSHConnection& tunnel);
    void ApplyTo(TSSHConnection& tunnel) const;

    // Values under a full registry key path. Reading raises when "SSHPort"
    // or "SSHSavePassword" is missing; the password is stored only when
    // SSHSavePassword is set.
    void LoadFromRegistry(const QString& keyPath);
    void SaveToRegistry(const QString& keyPath) const;
    // Keys of a session-file section; the password is always stored there
    // (scrambled), and the file is then readable by the user only.
    void LoadFromIni(const QString& fileName, const QString& section);
    void SaveToIni(const QString& fileName, const QString& section) const;
};
