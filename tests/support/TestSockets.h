#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

// Small TCP pieces of the test servers (SshTestServer, CommitCutProxy), all
// on 127.0.0.1.
namespace test_sockets {

// How long a server's loops wait for a socket before they look whether to stop.
constexpr int PollMs = 50;

// A listening socket on a free port of 127.0.0.1; raises std::runtime_error.
int ListenOnFreePort(int& port);
// A connected socket, or -1.
int ConnectLocal(const char* host, int port);
// Sends every byte (waiting while the socket is full); false when the peer is gone.
bool SendAll(int fd, const char* data, size_t length);

// Accepts connections on a listening socket until stopped, handing each to
// a handler thread; joins them all at the end.
class Acceptor {
public:
    ~Acceptor() { Stop(); }
    void Start(int listenFd, std::function<void(int fd)> handler);
    void Stop();
    const std::atomic<bool>& Stopping() const { return m_stop; }

private:
    int m_listenFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::list<std::thread> m_handlers;
};

} // namespace test_sockets
