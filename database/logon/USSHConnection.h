#pragma once

#include "platform/ssh/SshClient.h"
#include "platform/ssh/SshHostKeyStorage.h"
#include "platform/ssh/SshLocalForward.h"

#include <QString>

#include <memory>

// The SSH tunnel of one database side: logs on to an SSH server with a
// password and forwards a local port on 127.0.0.1 to the database port on
// that server's own host; the database connection then goes to 127.0.0.1
// at LocalPort. A host key not seen before is confirmed once by the user
// and kept in the key-storage folder; in command-line mode, with nobody to
// ask, it is refused.
class TSSHConnection {
public:
    static constexpr int FirstLocalPort = 4217;
    static constexpr int LocalPortTries = 20;
    static constexpr int TimeoutSeconds = 15;

    TSSHConnection();
    ~TSSHConnection();
    TSSHConnection(const TSSHConnection&) = delete;
    TSSHConnection& operator=(const TSSHConnection&) = delete;

    std::unique_ptr<SshClient> Client;
    std::unique_ptr<SshLocalForward> Channel;

    // SSH server; also the host the forwarded connections reach, as the
    // server resolves it.
    QString SSHHost;
    int SSHPort = 0;
    QString SSHUserName;
    QString SSHPassword;
    // Where the local port search starts; after Connect the port in use.
    // Kept between connects, so it only grows.
    int LocalPort = FirstLocalPort;
    // The database port on the SSH host.
    int DestPort = 0;

    // Closes an open tunnel, then connects, checks the host key, logs on and
    // starts forwarding. Raises on failure, leaving the tunnel closed.
    void Connect();
    // Stops forwarding, then disconnects the client. Safe when closed.
    void Disconnect();
    // Whether the forwarding runs (the channel's connected state).
    bool Connected() const;

    // Known host keys, in "HostKeys" in the product's application-data folder.
    SshHostKeyStorage& KeyStorage();

private:
    void CheckHostKey();
    void ListenOnFreePort();

    std::unique_ptr<SshHostKeyStorage> m_keyStorage;
};
