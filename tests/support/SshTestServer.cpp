/*
 * Runs an SSH server that forwards channels and an echo server on loopback sockets, with a client
 * function to push bytes through them. Each server gives its Acceptor a listening socket and a
 * function that handles one connection, and those functions poll in short waits so that they
 * notice Stopping(). On an SSH connection, Serve runs a libssh event loop: OnMessage handles
 * logons and channel requests, the channel callbacks carry client data to the destination socket,
 * and OnSocket carries the replies back. Counters are atomic and the last destination is locked,
 * because a test may read them while connections are being served.
 */
#include "SshTestServer.h"

#include "TestSockets.h"

#include <gtest/gtest.h>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <QByteArray>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace test_sockets;

// ---------------------------------------------------------------- SSH server

struct SshTestServer::Impl {
    QByteArray user;
    QByteArray password;
    QString fingerprint;
    ssh_bind bind = nullptr;
    int port = 0;
    Acceptor acceptor;
    std::atomic<int> logons{0};
    std::atomic<int> refused{0};
    std::atomic<int> channels{0};
    mutable std::mutex mutex;
    QString lastDestination;

    void Serve(int fd);
};

namespace {

// Joins one channel to one destination socket. libssh keeps pointers to this object and to its
// callbacks, so it lives on the heap and must not move when the vector of forwards grows.
struct ServerForward {
    int sock = -1;
    ssh_channel channel = nullptr;
    // The destination has ended its side and the client was told; data from the client may still
    // flow.
    bool sockDone = false;
    // Whether sock is still registered with the event, so that it is removed just once.
    bool watched = true;
    // Set by the callbacks and acted on by Serve after the poll, so no channel is freed inside its
    // own callback.
    bool closed = false;
    ssh_channel_callbacks_struct callbacks{};
};

struct ServerSession {
    SshTestServer::Impl* server = nullptr;
    ssh_event event = nullptr;
    bool authenticated = false;
    std::vector<std::unique_ptr<ServerForward>> forwards;
};

int OnChannelData(ssh_session, ssh_channel, void* data, uint32_t length, int, void* userdata)
{
    auto* f = static_cast<ServerForward*>(userdata);
    if (!SendAll(f->sock, static_cast<const char*>(data), length))
        f->closed = true;
    // The return value tells libssh how much was consumed. The full length is reported even after
    // a failed send, so the data is not kept for a forward that is about to go.
    return int(length);
}

// Passes on a half-close: the destination sees the end of its input but can still send the rest of
// its answer.
void OnChannelEof(ssh_session, ssh_channel, void* userdata)
{
    ::shutdown(static_cast<ServerForward*>(userdata)->sock, SHUT_WR);
}

void OnChannelClose(ssh_session, ssh_channel, void* userdata)
{
    static_cast<ServerForward*>(userdata)->closed = true;
}

int OnSocket(socket_t fd, int, void* userdata)
{
    auto* f = static_cast<ServerForward*>(userdata);
    // A socket at its end stays readable, so without this a further call would send a second EOF.
    if (f->sockDone)
        return 0;
    char buffer[16384];
    // Must not block, since this one loop serves all channels of the connection.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
        ssh_channel_write(f->channel, buffer, uint32_t(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        ssh_channel_send_eof(f->channel);
        f->sockDone = true;
    }
    return 0;
}

// The message API is deprecated in favour of server callbacks, but it is
// the one that also delivers "direct-tcpip" channel requests.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
int OnMessage(ssh_session, ssh_message message, void* userdata)
{
    // Returning 0 means the message was handled here; 1 lets libssh send its default reply, which
    // is a refusal.
    auto* s = static_cast<ServerSession*>(userdata);
    SshTestServer::Impl& server = *s->server;
    switch (ssh_message_type(message)) {
    case SSH_REQUEST_AUTH:
        // Only password attempts can count as refused. A request with another method, such as the
        // "none" probe, just gets the list of methods.
        if (ssh_message_subtype(message) == SSH_AUTH_METHOD_PASSWORD) {
            if (server.user == ssh_message_auth_user(message) &&
                server.password == ssh_message_auth_password(message)) {
                s->authenticated = true;
                ++server.logons;
                ssh_message_auth_reply_success(message, 0);
                return 0;
            }
            ++server.refused;
        }
        // Must come before the default reply, which carries this list to the client.
        ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
        ssh_message_reply_default(message);
        return 0;
    case SSH_REQUEST_CHANNEL_OPEN: {
        if (!s->authenticated || ssh_message_subtype(message) != SSH_CHANNEL_DIRECT_TCPIP)
            return 1;
        const char* host = ssh_message_channel_request_open_destination(message);
        const int port = ssh_message_channel_request_open_destination_port(message);
        {
            // Noted before connecting, so a destination that cannot be reached is still reported.
            // The lock is released before the connect.
            std::lock_guard lock(server.mutex);
            server.lastDestination = QString::fromUtf8(host) + u':' + QString::number(port);
        }
        // Connects before accepting, so an unreachable destination makes the client's channel open
        // fail instead of opening and then closing.
        const int sock = ConnectLocal(host, port);
        if (sock < 0)
            return 1;
        ssh_channel channel = ssh_message_channel_request_open_reply_accept(message);
        if (!channel) {
            ::close(sock);
            return 0;
        }
        ++server.channels;
        auto f = std::make_unique<ServerForward>();
        f->sock = sock;
        f->channel = channel;
        f->callbacks.userdata = f.get();
        f->callbacks.channel_data_function = OnChannelData;
        f->callbacks.channel_eof_function = OnChannelEof;
        f->callbacks.channel_close_function = OnChannelClose;
        // Fills in the structure's size, which libssh checks, so it has to precede
        // ssh_set_channel_callbacks.
        ssh_callbacks_init(&f->callbacks);
        ssh_set_channel_callbacks(channel, &f->callbacks);
        ssh_event_add_fd(s->event, sock, POLLIN, OnSocket, f.get());
        s->forwards.push_back(std::move(f));
        return 0;
    }
    default: return 1;
    }
}
#pragma GCC diagnostic pop

} // namespace

void SshTestServer::Impl::Serve(int fd)
{
    ssh_session session = ssh_new();
    ServerSession state;
    state.server = this;
    state.event = ssh_event_new();
    // Set before the key exchange: the client's first requests may arrive
    // with its last key-exchange packet.
    ssh_set_message_callback(session, OnMessage, &state);
    if (ssh_bind_accept_fd(bind, session, fd) != SSH_OK || ssh_handle_key_exchange(session) != SSH_OK) {
        ssh_event_free(state.event);
        ssh_free(session);
        return;
    }
    ssh_event_add_session(state.event, session);
    while (!acceptor.Stopping()) {
        // The callbacks run inside this call, on this thread, which is why the forwards need no
        // lock. A time-out is not SSH_ERROR, so the loop goes on.
        if (ssh_event_dopoll(state.event, PollMs) == SSH_ERROR)
            break;
        if (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR))
            break;
        for (auto it = state.forwards.begin(); it != state.forwards.end();) {
            ServerForward& f = **it;
            // A forward ends when it is marked closed, when its channel is closed, or when both
            // directions have ended. One ended direction alone keeps it, so a late answer still
            // gets through.
            if (f.closed || ssh_channel_is_closed(f.channel) || (f.sockDone && ssh_channel_is_eof(f.channel))) {
                if (f.watched)
                    ssh_event_remove_fd(state.event, f.sock);
                ::close(f.sock);
                // libssh keeps a freed channel until the client's close
                // arrives; it must not call back into a forward that is gone.
                ssh_remove_channel_callbacks(f.channel, &f.callbacks);
                ssh_channel_close(f.channel);
                ssh_channel_free(f.channel);
                it = state.forwards.erase(it);
            } else {
                // A socket at its end always polls as readable; left in the event, it would make
                // the loop spin while the client is still sending.
                if (f.sockDone && f.watched) {
                    ssh_event_remove_fd(state.event, f.sock);
                    f.watched = false;
                }
                ++it;
            }
        }
    }
    // Forwards still open when the loop ends are released before the session that their channels
    // belong to.
    for (auto& f : state.forwards) {
        if (f->watched)
            ssh_event_remove_fd(state.event, f->sock);
        ::close(f->sock);
        ssh_remove_channel_callbacks(f->channel, &f->callbacks);
        ssh_channel_free(f->channel);
    }
    ssh_event_remove_session(state.event, session);
    ssh_event_free(state.event);
    ssh_disconnect(session);
    ssh_free(session);
}

SshTestServer::SshTestServer(const QString& user, const QString& password, KeyType keyType)
    : d(std::make_unique<Impl>())
{
    d->user = user.toUtf8();
    d->password = password.toUtf8();
    ssh_key key = nullptr;
    const bool rsa = keyType == KeyType::Rsa2048;
    // Ed25519 keys have a fixed size, hence the 0; only RSA takes a bit length.
    if (ssh_pki_generate(rsa ? SSH_KEYTYPE_RSA : SSH_KEYTYPE_ED25519, rsa ? 2048 : 0, &key) != SSH_OK)
        throw std::runtime_error("cannot make a host key");
    unsigned char* hash = nullptr;
    size_t hashLength = 0;
    ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_MD5, &hash, &hashLength);
    // The bytes 0A FF, for example, become "0a:ff".
    d->fingerprint = QString::fromLatin1(QByteArray(reinterpret_cast<char*>(hash), qsizetype(hashLength)).toHex(':'));
    ssh_clean_pubkey_hash(&hash);
    d->bind = ssh_bind_new();
    // The bind takes the key over.
    ssh_bind_options_set(d->bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    const int listenFd = ListenOnFreePort(d->port);
    Impl* impl = d.get();
    d->acceptor.Start(listenFd, [impl](int fd) { impl->Serve(fd); });
}

SshTestServer::~SshTestServer()
{
    // Serve uses the bind for each new connection, so the acceptor is stopped before the bind is
    // freed.
    d->acceptor.Stop();
    ssh_bind_free(d->bind);
}

int SshTestServer::Port() const
{
    return d->port;
}
QString SshTestServer::HostKeyFingerprint() const
{
    return d->fingerprint;
}
int SshTestServer::Logons() const
{
    return d->logons;
}
int SshTestServer::RefusedLogons() const
{
    return d->refused;
}
// Counts channels opened so far; closing one does not lower it.
int SshTestServer::ForwardedChannels() const
{
    return d->channels;
}

QString SshTestServer::LastDestination() const
{
    std::lock_guard lock(d->mutex);
    return d->lastDestination;
}

// ---------------------------------------------------------------- echo server

struct EchoServer::Impl {
    int port = 0;
    Acceptor acceptor;
};

EchoServer::EchoServer() : d(std::make_unique<Impl>())
{
    const int listenFd = ListenOnFreePort(d->port);
    Impl* impl = d.get();
    d->acceptor.Start(listenFd, [impl](int fd) {
        char buffer[16384];
        while (!impl->acceptor.Stopping()) {
            // The wait is limited to PollMs so that an idle connection still notices Stopping().
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, PollMs) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(fd, buffer, size_t(n)))
                break;
        }
        ::close(fd);
    });
}

EchoServer::~EchoServer()
{
    d->acceptor.Stop();
}

int EchoServer::Port() const
{
    return d->port;
}

// Sends and receives in the same loop. Sending everything first could deadlock with large data:
// the echoing side blocks on its full send buffer while nobody reads here. On failure it returns
// what has arrived so far; empty input returns at once after connecting.
QByteArray ExchangeBytes(int port, const QByteArray& bytes)
{
    const int fd = ConnectLocal("127.0.0.1", port);
    if (fd < 0) {
        ADD_FAILURE() << "cannot connect to 127.0.0.1:" << port;
        return {};
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    QByteArray received;
    qsizetype sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[16384];
    while (received.size() < bytes.size()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "time-out: " << received.size() << " of " << bytes.size() << " bytes came back";
            break;
        }
        // Asks for POLLOUT only while bytes are left to send; a writable socket would otherwise
        // end every wait immediately.
        pollfd p{fd, short(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        ::poll(&p, 1, PollMs);
        if (p.revents & POLLOUT) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test program.
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
        }
        if (p.revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) {
                ADD_FAILURE() << "connection closed after " << received.size() << " bytes";
                break;
            }
            if (n > 0)
                received.append(buffer, n);
        }
    }
    ::close(fd);
    return received;
}
