/*
 * Opens IPv4 TCP sockets and serves incoming connections on threads. ListenOnFreePort yields a
 * descriptor that Acceptor::Start can take over; its accept thread then starts one handler thread
 * per connection. Stop sets the shared flag, joins the accept thread, then the handlers, and
 * closes the listening socket last.
 */
#include "TestSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace test_sockets {

int ListenOnFreePort(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks bind for port 0, so the kernel picks a free one and getsockname
    // reads it back.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server cannot listen");
    port = ntohs(address.sin_port);
    return fd;
}

int ConnectLocal(const char* host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || ::inet_pton(AF_INET, host, &address.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which ends the process
        // by default.
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, PollMs);
                continue;
            }
            return false;
        }
        // A send may take only part: if 300 of 1000 bytes go, the next round sends the remaining
        // 700.
        data += n;
        length -= size_t(n);
    }
    return true;
}

void Acceptor::Start(int listenFd, std::function<void(int fd)> handler)
{
    m_listenFd = listenFd;
    m_thread = std::thread([this, handler = std::move(handler)] {
        while (!m_stop) {
            pollfd p{m_listenFd, POLLIN, 0};
            // The timeout brings the loop back to m_stop even when nobody connects.
            if (::poll(&p, 1, PollMs) <= 0)
                continue;
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard lock(m_mutex);
            m_handlers.emplace_back(handler, fd);
        }
    });
}

void Acceptor::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // The accept thread has ended, so the list can no longer grow; each handler must return by
    // itself or this waits.
    std::lock_guard lock(m_mutex);
    for (auto& t : m_handlers)
        t.join();
    m_handlers.clear();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
}

} // namespace test_sockets
