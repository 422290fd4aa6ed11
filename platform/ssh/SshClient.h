#pragma once

#include "platform/ssh/SshHostKey.h"

#include <QString>

struct ssh_session_struct;

// One SSH client session over libssh: connect and key exchange, the
// server's host key for the caller to judge, password logon. The caller
// decides about the host key between Connect and AuthenticatePassword;
// nothing here trusts or stores a key. Only our own settings apply: the
// user's OpenSSH configuration and known-hosts files are not read.
class SshClient {
public:
    SshClient();
    ~SshClient();
    SshClient(const SshClient&) = delete;
    SshClient& operator=(const SshClient&) = delete;

    // Opens the connection and runs the key exchange. Port 0 means 22.
    // Raises with the server's or the network's reason.
    void Connect(const QString& host, int port, const QString& userName, int timeoutSeconds);
    // The host key the server proved it holds during the key exchange.
    SshHostKey ServerHostKey() const;
    // Raises when the server refuses the user name or password.
    void AuthenticatePassword(const QString& password);
    // Safe when nothing is open.
    void Disconnect();
    bool IsConnected() const;

    // The libssh session, for the forwarder that takes it over.
    ssh_session_struct* Session() const { return m_session; }
    QString Endpoint() const { return m_host + u':' + QString::number(m_port); }

private:
    ssh_session_struct* m_session = nullptr;
    QString m_host;
    int m_port = 0;
    QString m_userName;
};
