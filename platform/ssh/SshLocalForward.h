#pragma once

#include <QString>

#include <atomic>
#include <thread>

class SshClient;

// Local port forwarding over an SSH session: listens on 127.0.0.1 only and
// forwards every accepted connection through its own "direct-tcpip"
// channel to a destination as the SSH server sees it. libssh has no
// listener of its own: a worker thread accepts and pumps, both ways, with
// flow control (a side that does not read slows the other down instead of
// filling memory). From Start to Stop the worker alone uses the session.
class SshLocalForward {
public:
    SshLocalForward();
    ~SshLocalForward();
    SshLocalForward(const SshLocalForward&) = delete;
    SshLocalForward& operator=(const SshLocalForward&) = delete;

    // Binds 127.0.0.1 at the port and listens. False when the port cannot
    // be bound (taken by another program); binding is the test, so no
    // other program can take the port between a check and the listen.
    bool Listen(int port);
    int Port() const { return m_port; }

    // Starts forwarding through the client's session (connected and logged
    // on) to destHost:destPort. Listen must have succeeded.
    void Start(SshClient& client, const QString& destHost, int destPort);
    // Closes every forwarded connection and the listener and joins the
    // worker; the session is the caller's again. Safe when not started.
    void Stop();
    // Listening, and the SSH session has not been lost.
    bool IsActive() const { return m_worker.joinable() && !m_sessionLost; }

private:
    void Run();

    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    SshClient* m_client = nullptr;
    QString m_destHost;
    int m_destPort = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sessionLost{false};
    std::thread m_worker;
};
