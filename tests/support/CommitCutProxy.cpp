#include "CommitCutProxy.h"

#include "TestSockets.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace test_sockets;

namespace {

// The protocol's untyped messages before the start-up message proper: an
// SSL or GSS encryption request, answered by one byte, after which the
// client sends its start-up message.
constexpr quint32 SslRequestCode = 80877103;
constexpr quint32 GssRequestCode = 80877104;

quint32 BigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Whether the SQL text of a simple query ('Q') or of a statement being
// parsed ('P': its name, then its text) is a COMMIT.
bool IsCommit(char type, const QByteArray& body)
{
    QByteArray sql;
    if (type == 'Q')
        sql = body.left(body.indexOf('\0'));
    else if (type == 'P') {
        const QByteArray rest = body.mid(body.indexOf('\0') + 1);
        sql = rest.left(rest.indexOf('\0'));
    } else
        return false;
    return sql.trimmed().toUpper().startsWith("COMMIT");
}

} // namespace

struct CommitCutProxy::Impl {
    int serverPort = 0;
    int cutAt = 0;
    int port = 0;
    std::atomic<int> commits{0};
    std::atomic<bool> cut{false};
    Acceptor acceptor;

    void Serve(int clientFd);
    // Waits until the server answered, and drops the answer.
    void AwaitAnswer(int serverFd) const;
};

void CommitCutProxy::Impl::AwaitAnswer(int serverFd) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{serverFd, POLLIN, 0};
        if (::poll(&p, 1, PollMs) > 0) {
            ::recv(serverFd, buffer, sizeof buffer, 0);
            return;
        }
    }
}

void CommitCutProxy::Impl::Serve(int clientFd)
{
    const int serverFd = ConnectLocal("127.0.0.1", serverPort);
    // Messages go on at once, as on a direct connection: without this each
    // small one waits for the peer's delayed acknowledgement.
    const int on = 1;
    for (int fd : {clientFd, serverFd})
        if (fd >= 0)
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    QByteArray pending; // client bytes not yet a whole message
    bool untyped = true;
    bool commitSeen = false;
    char buffer[65536];
    while (serverFd >= 0 && !acceptor.Stopping()) {
        pollfd p[2] = {{clientFd, POLLIN, 0}, {serverFd, POLLIN, 0}};
        if (::poll(p, 2, PollMs) <= 0)
            continue;
        if (p[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::recv(serverFd, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(clientFd, buffer, size_t(n)))
                break;
        }
        if (!(p[0].revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = ::recv(clientFd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        pending.append(buffer, n);
        // Whole messages are forwarded one by one, so the cut falls right after one.
        bool cutNow = false;
        while (!cutNow) {
            const int head = untyped ? 0 : 1;
            if (pending.size() < head + 4)
                break;
            const qsizetype size = head + qsizetype(BigEndian32(pending.constData() + head));
            if (pending.size() < size)
                break;
            const char type = untyped ? '\0' : pending[0];
            if (untyped) {
                const quint32 code = size >= 8 ? BigEndian32(pending.constData() + 4) : 0;
                untyped = code == SslRequestCode || code == GssRequestCode;
            } else if (IsCommit(type, pending.mid(5, size - 5)) && !commitSeen) {
                commitSeen = ++commits == cutAt;
            }
            if (!SendAll(serverFd, pending.constData(), size_t(size)))
                break;
            pending.remove(0, size);
            // A COMMIT runs at its simple query, or at the Sync after its parse.
            cutNow = commitSeen && (type == 'Q' || type == 'S');
        }
        if (cutNow) {
            AwaitAnswer(serverFd);
            cut = true;
            break;
        }
    }
    ::shutdown(clientFd, SHUT_RDWR);
    ::close(clientFd);
    if (serverFd >= 0)
        ::close(serverFd);
}

CommitCutProxy::CommitCutProxy(int serverPort, int cutAtCommit) : d(std::make_unique<Impl>())
{
    d->serverPort = serverPort;
    d->cutAt = cutAtCommit;
    const int listenFd = ListenOnFreePort(d->port);
    Impl* impl = d.get();
    d->acceptor.Start(listenFd, [impl](int fd) { impl->Serve(fd); });
}

CommitCutProxy::~CommitCutProxy()
{
    d->acceptor.Stop();
}

int CommitCutProxy::Port() const
{
    return d->port;
}

int CommitCutProxy::Commits() const
{
    return d->commits;
}

bool CommitCutProxy::HasCut() const
{
    return d->cut;
}
