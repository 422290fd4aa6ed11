/*
 * Opens an SSH tunnel that forwards a local port to DestPort on the SSH host, and closes it again.
 * Connect runs its steps in a fixed order: connect the client, check the host key, send the
 * password, find a local port, start forwarding. Client and Channel carry the state, and Connected
 * reports the channel's. An exception in one of these steps leaves Connect through a guard that
 * closes what was opened so far.
 */
#include "database/logon/USSHConnection.h"

#include "core/app/UApp.h"
#include "core/dialogs/UCmdLineDialogs.h"
#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "platform/Exception.h"

namespace {

// Closes the tunnel when Connect leaves early.
class DisconnectUnlessDone {
public:
    explicit DisconnectUnlessDone(TSSHConnection& connection) : m_connection(connection) {}
    ~DisconnectUnlessDone()
    {
        if (!m_done)
            m_connection.Disconnect();
    }
    void Done() { m_done = true; }

private:
    TSSHConnection& m_connection;
    bool m_done = false;
};

QString HostKeyQuestion(const SshHostKey& key)
{
    return QStringLiteral("The authenticity of server can not be verified.\r\n"
                          "Fingerprint for the key received from server: %1.\r\n"
                          "Key length: %2 bits.\r\n"
                          "Are you sure you want to continue connecting?")
        .arg(key.Md5Fingerprint())
        .arg(key.Bits());
}

} // namespace

TSSHConnection::TSSHConnection() : Client(std::make_unique<SshClient>()), Channel(std::make_unique<SshLocalForward>())
{
}

TSSHConnection::~TSSHConnection()
{
    Disconnect();
}

SshHostKeyStorage& TSSHConnection::KeyStorage()
{
    // Made on first use: a side that never uses a tunnel needs no folder.
    if (!m_keyStorage)
        m_keyStorage = std::make_unique<SshHostKeyStorage>(GetAppDataDir(QStringLiteral("Lantrovex")) +
                                                           QStringLiteral("HostKeys"));
    return *m_keyStorage;
}

void TSSHConnection::Connect()
{
    Disconnect();
    DisconnectUnlessDone guard(*this);
    Client->Connect(SSHHost, SSHPort, SSHUserName, TimeoutSeconds);
    // The key check comes before authentication so that the password is not sent to a server whose
    // key was refused.
    CheckHostKey();
    Client->AuthenticatePassword(SSHPassword);
    ListenOnFreePort();
    Channel->Start(*Client, SSHHost, DestPort);
    guard.Done();
}

void TSSHConnection::Disconnect()
{
    // The channel runs over the client's session, so it stops first. Connect and the destructor
    // also come here when nothing is open, so both calls have to cope with that.
    Channel->Stop();
    Client->Disconnect();
}

bool TSSHConnection::Connected() const
{
    return Channel->IsActive();
}

void TSSHConnection::CheckHostKey()
{
    const SshHostKey key = Client->ServerHostKey();
    if (key.IsEmpty())
        throw Exception(QStringLiteral("The SSH server %1 sent no usable host key.").arg(SSHHost));
    // Three outcomes follow: a stored key that matches returns at once, a stored key that differs
    // is refused without asking, and a host with no stored key is put to the user, or refused in
    // command-line mode.
    const SshHostKey known = KeyStorage().Find(SSHHost);
    if (!known.IsEmpty()) {
        if (known == key)
            return;
        throw Exception(QStringLiteral("The host key of SSH server %1 differs from the key stored for it "
                                       "(fingerprint %2): the connection is refused. If the server's key "
                                       "was changed on purpose, remove \"%3\" and connect again.")
                            .arg(SSHHost, key.Md5Fingerprint(), KeyStorage().FileName(SSHHost)));
    }
    if (!TApp::IsGuiMode()) {
        // Nobody can confirm the key: accepting it unattended would trust
        // whoever answers at that address.
        const QString message = QStringLiteral("The host key of SSH server %1 is not known (fingerprint %2, %3 bits) "
                                               "and cannot be confirmed in command-line mode: the connection is "
                                               "refused. Connect once from the window mode to accept the key.")
                                    .arg(SSHHost, key.Md5Fingerprint())
                                    .arg(key.Bits());
        TCmdLineDialogs::Report(message);
        throw Exception(message);
    }
    if (Dialogs().MessageBox(HostKeyQuestion(key), QString(), TMsgButtons::OkCancel, TMsgDlgType::mtConfirmation) !=
        mrOk)
        throw Exception(QStringLiteral("The host key of SSH server %1 was not accepted.").arg(SSHHost));
    // Reached only after OK, so a declined key is not stored and the question comes again next
    // time.
    KeyStorage().Add(SSHHost, key);
}

// LocalPort moves with the search and keeps the port that worked: starting at 5000 with 5000 and
// 5001 taken, it ends at 5002, provided LocalPortTries is at least 3.
void TSSHConnection::ListenOnFreePort()
{
    // Binding is the test whether a port is free, so no other program can
    // take it between the test and the listen.
    for (int tried = 0; tried < LocalPortTries; ++tried, ++LocalPort)
        if (Channel->Listen(LocalPort))
            return;
    throw Exception(QStringLiteral("Can not use SSH tunneling: bing listen port error."));
}
