/*
 * Wraps one blocking libssh session from connection to logon. Connect creates the session, sets
 * its options and runs the key exchange; ServerHostKey and AuthenticatePassword then work on that
 * session, and Disconnect frees it. m_session is null whenever no session exists, and the methods
 * test it before they call libssh. Failures of Connect and of the logon are raised as Exception
 * with libssh's reason where it has one to give.
 */
#include "platform/ssh/SshClient.h"

#include "platform/Exception.h"

#include <libssh/libssh.h>

namespace {

QString LastError(ssh_session session)
{
    return QString::fromUtf8(ssh_get_error(session));
}

void SetOption(ssh_session session, ssh_options_e option, const void* value)
{
    if (ssh_options_set(session, option, value) != SSH_OK)
        throw Exception(QStringLiteral("Cannot set SSH option: ") + LastError(session));
}

} // namespace

SshClient::SshClient() = default;

SshClient::~SshClient()
{
    Disconnect();
}

void SshClient::Connect(const QString& host, int port, const QString& userName, int timeoutSeconds)
{
    // An object can be connected again: the earlier session is freed before its pointer is
    // overwritten.
    Disconnect();
    m_host = host;
    m_port = port > 0 ? port : 22;
    m_userName = userName;
    // If an option is refused below, the exception leaves this session in place; the next
    // Disconnect, at the latest the destructor's, frees it.
    m_session = ssh_new();
    if (!m_session)
        throw Exception(QStringLiteral("Cannot create an SSH session."));

    // ssh_options_set reads each value through an untyped pointer, so the variables must have the
    // exact type the option expects, such as long for the timeout.
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray userBytes = userName.toUtf8();
    const int portValue = m_port;
    const long timeout = timeoutSeconds;
    const bool processConfig = false;
    SetOption(m_session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    SetOption(m_session, SSH_OPTIONS_HOST, hostBytes.constData());
    SetOption(m_session, SSH_OPTIONS_PORT, &portValue);
    // Without this option libssh falls back to the local user's name.
    if (!userName.isEmpty())
        SetOption(m_session, SSH_OPTIONS_USER, userBytes.constData());
    SetOption(m_session, SSH_OPTIONS_TIMEOUT, &timeout);
    // Database traffic is many small requests and answers.
    const int noDelay = 1;
    SetOption(m_session, SSH_OPTIONS_NODELAY, &noDelay);
    // Host keys are judged by the caller against its own storage; the
    // user's known-hosts files must not steer the key exchange either.
    SetOption(m_session, SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    SetOption(m_session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");

    if (ssh_connect(m_session) != SSH_OK) {
        // The text belongs to the session, so it is copied before Disconnect frees it.
        const QString reason = LastError(m_session);
        Disconnect();
        throw Exception(QStringLiteral("Cannot connect to SSH server %1:%2. %3").arg(host).arg(m_port).arg(reason));
    }
}

// The key is exported as base64 and decoded back into the wire form SshHostKey holds. Any failure
// gives an empty key, which the caller has to tell from a real one.
SshHostKey SshClient::ServerHostKey() const
{
    if (!m_session)
        return {};
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(m_session, &key) != SSH_OK)
        return {};
    char* base64 = nullptr;
    SshHostKey result;
    if (ssh_pki_export_pubkey_base64(key, &base64) == SSH_OK) {
        result = SshHostKey(QByteArray::fromBase64(QByteArray(base64)));
        ssh_string_free_char(base64);
    }
    ssh_key_free(key);
    return result;
}

void SshClient::AuthenticatePassword(const QString& password)
{
    if (!m_session)
        throw Exception(QStringLiteral("The SSH session is not connected."));
    // The null user name makes libssh use the one set as an option in Connect.
    const int rc = ssh_userauth_password(m_session, nullptr, password.toUtf8().constData());
    switch (rc) {
    case SSH_AUTH_SUCCESS: return;
    case SSH_AUTH_DENIED:
        throw Exception(
            QStringLiteral("SSH logon refused: the server %1 did not accept the user name \"%2\" and password.")
                .arg(Endpoint(), m_userName));
    case SSH_AUTH_PARTIAL:
        throw Exception(
            QStringLiteral("SSH logon refused: the server %1 asks for more than a password.").arg(Endpoint()));
    default: throw Exception(QStringLiteral("SSH logon to %1 failed. %2").arg(Endpoint(), LastError(m_session)));
    }
}

void SshClient::Disconnect()
{
    if (!m_session)
        return;
    // Pointers handed out by Session() end here, so a forwarder that uses the session must be
    // stopped first.
    ssh_disconnect(m_session);
    ssh_free(m_session);
    m_session = nullptr;
}

bool SshClient::IsConnected() const
{
    return m_session && ssh_is_connected(m_session);
}
