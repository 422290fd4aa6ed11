/*
 * Listens on a loopback port and carries each accepted connection through its own channel of an
 * SSH session to one destination. Listen takes the port, Start launches the worker thread, and
 * Stop ends it and closes the descriptors. The worker runs a ForwardLoop, which polls the session,
 * the listener, the wake-up pipe and the local sockets together and moves data both ways. A libssh
 * session must not be used by two threads at once, so from Start to Stop it belongs to the worker;
 * the client must live at least that long.
 */
#include "platform/ssh/SshLocalForward.h"

#include "platform/Exception.h"
#include "platform/ssh/SshClient.h"

#include <libssh/libssh.h>

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ChunkSize = 32 * 1024;
constexpr int ListenBacklog = 16;
// The longest a poll waits, and so how soon a stop or a lost session is noticed when no event
// tells of it.
constexpr int IdleWaitMs = 500;

// One accepted local connection and its channel. The poll callbacks only
// raise flags: all reading and writing happens outside the event loop, so
// libssh calls never nest in one another.
struct Forward {
    int sock = -1;
    ssh_channel channel = nullptr;
    QByteArray pending; // channel data the local socket has not taken yet
    // The events the socket is registered for in the event loop, 0 when it is not registered; kept
    // up to date by Tidy and Close.
    short registered = 0;
    bool readable = false;
    bool writable = false;
    bool localDone = false;  // the local side ended its sending; EOF sent on the channel
    bool remoteDone = false; // the channel reached its end; our sending side of the socket shut
    bool failed = false;

    bool Finished() const
    {
        if (failed || (localDone && remoteDone))
            return true;
        // The end of the remote data alone is not enough, since the local client may still be
        // sending; once the channel is closed too, nothing more can be delivered.
        return remoteDone && ssh_channel_is_closed(channel);
    }
};

struct Flag {
    bool raised = false;
};

int OnFlag(socket_t, int, void* userdata)
{
    static_cast<Flag*>(userdata)->raised = true;
    return 0;
}

int OnSocket(socket_t, int revents, void* userdata)
{
    auto* f = static_cast<Forward*>(userdata);
    // A hang-up or an error counts as readable, because the recv in FromSocket is what turns it
    // into an end or a failure.
    if (revents & (POLLIN | POLLHUP | POLLERR))
        f->readable = true;
    if (revents & POLLOUT)
        f->writable = true;
    return 0;
}

bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// The worker's state for one run: the event loop over the session, the
// listener, the wake-up pipe and the forwarded connections.
class ForwardLoop {
public:
    ForwardLoop(ssh_session session, int listenFd, int wakeFd, QByteArray destHost, int destPort,
                const std::atomic<bool>& stop, std::atomic<bool>& sessionLost)
        : m_session(session), m_listenFd(listenFd), m_wakeFd(wakeFd), m_destHost(std::move(destHost)),
          m_destPort(destPort), m_stop(stop), m_sessionLost(sessionLost), m_buffer(ChunkSize)
    {
        m_event = ssh_event_new();
        // When the session cannot be added, the loop still serves the listener, and Accept closes
        // each new connection at once.
        if (!m_event || ssh_event_add_session(m_event, m_session) != SSH_OK)
            SessionLost();
        else
            m_sessionAdded = true;
        if (m_event) {
            ssh_event_add_fd(m_event, m_wakeFd, POLLIN, OnFlag, &m_wake);
            ssh_event_add_fd(m_event, m_listenFd, POLLIN, OnFlag, &m_incoming);
        }
    }

    ~ForwardLoop()
    {
        // The connections go first, since closing them still needs the event and the session.
        for (auto& f : m_forwards)
            Close(*f);
        if (m_event) {
            ssh_event_remove_fd(m_event, m_wakeFd);
            ssh_event_remove_fd(m_event, m_listenFd);
            if (m_sessionAdded)
                ssh_event_remove_session(m_event, m_session);
            ssh_event_free(m_event);
        }
    }

    void Run()
    {
        if (!m_event)
            return;
        while (!m_stop) {
            // Channels are read before the poll: libssh may have taken in their data while it
            // opened or wrote to another channel, and the session's socket would not report that
            // data again.
            for (auto& f : m_forwards)
                FromChannel(*f);
            // Must follow the reading, which decides whether a socket has to be watched for room
            // to write.
            Tidy();
            ssh_event_dopoll(m_event, IdleWaitMs);
            if (!m_lost && !ssh_is_connected(m_session))
                SessionLost();
            // The pipe is never read; one byte ends the run.
            if (m_wake.raised)
                break;
            if (m_incoming.raised) {
                m_incoming.raised = false;
                Accept();
            }
            for (auto& f : m_forwards) {
                if (f->writable) {
                    f->writable = false;
                    Flush(*f);
                }
                if (f->readable) {
                    f->readable = false;
                    FromSocket(*f);
                }
            }
        }
    }

private:
    // Connections are only marked here and closed by the next Tidy. m_lost keeps the worker from
    // using the session further, while m_sessionLost carries the news out of the loop.
    void SessionLost()
    {
        m_lost = true;
        m_sessionLost = true;
        if (m_sessionAdded) {
            ssh_event_remove_session(m_event, m_session);
            m_sessionAdded = false;
        }
        for (auto& f : m_forwards)
            f->failed = true;
    }

    void Accept()
    {
        // One raised flag may stand for several waiting clients, so they are accepted until the
        // non-blocking listener has no more.
        for (;;) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            const int sock =
                accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (sock < 0)
                return;
            // With a null channel the new connection takes the same way out as one the server
            // refused.
            ssh_channel channel = m_lost ? nullptr : ssh_channel_new(m_session);
            if (!channel || ssh_channel_open_forward(channel, m_destHost.constData(), m_destPort, "127.0.0.1",
                                                     ntohs(peer.sin_port)) != SSH_OK) {
                // Refused by the server (or the session is gone): the local
                // client sees its connection closed.
                if (channel)
                    ssh_channel_free(channel);
                ::close(sock);
                continue;
            }
            auto f = std::make_unique<Forward>();
            f->sock = sock;
            f->channel = channel;
            m_forwards.push_back(std::move(f));
        }
    }

    // Channel data to the socket, as far as the socket takes it.
    void FromChannel(Forward& f)
    {
        // Leftovers of an earlier round go out first, which keeps the bytes in order.
        if (f.failed || f.remoteDone || !Flush(f))
            return;
        // Reading goes on only while the socket has taken everything, so at most one chunk of
        // 32768 bytes waits here. The rest stays in the channel, whose window in turn holds the
        // server back.
        while (f.pending.isEmpty()) {
            const int n = ssh_channel_read_nonblocking(f.channel, m_buffer.data(), ChunkSize, 0);
            if (n > 0) {
                f.pending = QByteArray(m_buffer.data(), n);
                if (!Flush(f))
                    return;
            } else if (n == 0 || n == SSH_EOF) {
                break;
            } else {
                f.failed = true;
                return;
            }
        }
        // The end is passed on only after the last pending byte, or the client would lose the
        // tail. Shutting just the sending side lets the client go on sending.
        if (f.pending.isEmpty() && (ssh_channel_is_eof(f.channel) || ssh_channel_is_closed(f.channel))) {
            ::shutdown(f.sock, SHUT_WR);
            f.remoteDone = true;
        }
    }

    // False means the connection failed. True may still leave data pending, for which Tidy then
    // asks for POLLOUT.
    bool Flush(Forward& f)
    {
        while (!f.pending.isEmpty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE, which would by default end the program.
            const ssize_t n = ::send(f.sock, f.pending.constData(), f.pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (WouldBlock())
                    return true;
                f.failed = true;
                return false;
            }
            f.pending.remove(0, n);
        }
        return true;
    }

    // Socket data to the channel; the write waits for the channel's window,
    // which is the flow control towards the server.
    void FromSocket(Forward& f)
    {
        if (f.failed || f.localDone)
            return;
        // One chunk a round, so that a busy connection leaves the others their turn.
        const ssize_t n = ::recv(f.sock, m_buffer.data(), ChunkSize, MSG_DONTWAIT);
        if (n > 0) {
            qsizetype written = 0;
            // A write may take only a part: if 20000 of 32768 bytes went out, the next one starts
            // at offset 20000 with 12768 left. The stop flag is checked between the parts.
            while (written < n && !m_stop) {
                const int rc = ssh_channel_write(f.channel, m_buffer.data() + written, uint32_t(n - written));
                if (rc < 0 || ssh_channel_is_closed(f.channel)) {
                    f.failed = true;
                    return;
                }
                written += rc;
            }
        } else if (n == 0) {
            // Only this direction ends; the server's answers can still arrive.
            ssh_channel_send_eof(f.channel);
            f.localDone = true;
        } else if (!WouldBlock()) {
            f.failed = true;
        }
    }

    // Closes finished connections and brings the watched events of the others in line with their
    // state.
    void Tidy()
    {
        for (auto it = m_forwards.begin(); it != m_forwards.end();) {
            Forward& f = **it;
            if (f.Finished()) {
                Close(f);
                it = m_forwards.erase(it);
                continue;
            }
            // A socket at its end stays readable and an idle one stays writable, so watching for
            // either without need would make every poll return at once.
            short wanted = 0;
            if (!f.localDone)
                wanted |= POLLIN;
            if (!f.pending.isEmpty())
                wanted |= POLLOUT;
            // A changed set of events is registered anew: when data starts waiting, POLLIN is
            // removed and POLLIN with POLLOUT added.
            if (wanted != f.registered) {
                if (f.registered)
                    ssh_event_remove_fd(m_event, f.sock);
                if (wanted)
                    ssh_event_add_fd(m_event, f.sock, wanted, OnSocket, &f);
                f.registered = wanted;
            }
            ++it;
        }
    }

    void Close(Forward& f)
    {
        // Unregistered before it is closed, because the system may give the same descriptor number
        // to the next connection.
        if (f.registered)
            ssh_event_remove_fd(m_event, f.sock);
        f.registered = 0;
        ::close(f.sock);
        if (f.channel) {
            // A close message is sent only while the session lives; the channel is freed either
            // way.
            if (!m_lost && !ssh_channel_is_closed(f.channel))
                ssh_channel_close(f.channel);
            ssh_channel_free(f.channel);
            f.channel = nullptr;
        }
    }

    ssh_session m_session;
    ssh_event m_event = nullptr;
    bool m_sessionAdded = false;
    bool m_lost = false;
    int m_listenFd;
    int m_wakeFd;
    QByteArray m_destHost;
    int m_destPort;
    const std::atomic<bool>& m_stop;
    std::atomic<bool>& m_sessionLost;
    Flag m_wake;
    Flag m_incoming;
    // Held by pointer, since the event loop keeps each Forward's address, which must not change
    // when the vector grows or shrinks.
    std::vector<std::unique_ptr<Forward>> m_forwards;
    std::vector<char> m_buffer;
};

// Resetting the descriptor to -1 makes a second call harmless.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

SshLocalForward::SshLocalForward() = default;

SshLocalForward::~SshLocalForward()
{
    Stop();
}

// Returns false when the port cannot be had, so the caller can try another; only a running worker
// raises. A listener left from an earlier call is closed first.
bool SshLocalForward::Listen(int port)
{
    if (m_worker.joinable())
        throw Exception(QStringLiteral("The SSH forwarding is running already."));
    CloseFd(m_listenFd);
    if (port < 1 || port > 65535)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A port of our own last run may still have connections in TIME_WAIT;
    // it can be used again. A port another program listens on stays taken.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Bound to the loopback address, so other machines cannot reach the port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, ListenBacklog) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_port = port;
    return true;
}

void SshLocalForward::Start(SshClient& client, const QString& destHost, int destPort)
{
    if (m_worker.joinable())
        throw Exception(QStringLiteral("The SSH forwarding is running already."));
    if (m_listenFd < 0)
        throw Exception(QStringLiteral("The SSH forwarding has no local port."));
    if (!client.IsConnected())
        throw Exception(QStringLiteral("The SSH session is not connected."));
    if (::pipe2(m_wakeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw Exception(QStringLiteral("Cannot start the SSH forwarding."));
    m_client = &client;
    m_destHost = destHost;
    m_destPort = destPort;
    // The thread starts last, as Run reads the fields set here.
    m_stop = false;
    m_sessionLost = false;
    m_worker = std::thread(&SshLocalForward::Run, this);
}

void SshLocalForward::Run()
{
    ForwardLoop loop(m_client->Session(), m_listenFd, m_wakeFds[0], m_destHost.toUtf8(), m_destPort, m_stop,
                     m_sessionLost);
    loop.Run();
}

void SshLocalForward::Stop()
{
    if (m_worker.joinable()) {
        // The flag is set before the byte is written, so a worker woken by the pipe finds it set.
        // Should the write fail, the loop still sees the flag after its current wait.
        m_stop = true;
        const char wake = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFds[1], &wake, 1);
        m_worker.join();
    }
    m_client = nullptr;
    // Closed only after the join, because the worker polls these descriptors until it ends. A
    // listener that was never started is closed here as well.
    CloseFd(m_listenFd);
    CloseFd(m_wakeFds[0]);
    CloseFd(m_wakeFds[1]);
}
