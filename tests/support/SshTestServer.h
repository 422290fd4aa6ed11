#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// An SSH server inside the test process, built on libssh's server API, on
// 127.0.0.1 at a free port: accepts password logons of one user and opens
// "direct-tcpip" channels to the destinations the client asks for. Its host
// key is made fresh for every server.
class SshTestServer {
public:
    enum class KeyType { Ed25519, Rsa2048 };

    SshTestServer(const QString& user, const QString& password, KeyType keyType = KeyType::Ed25519);
    ~SshTestServer();

    int Port() const;
    // MD5 of the host key, lower-case hex bytes joined by ":".
    QString HostKeyFingerprint() const;
    int Logons() const;
    int RefusedLogons() const;
    int ForwardedChannels() const;
    // "host:port" the client asked the last channel to reach.
    QString LastDestination() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A TCP echo server on 127.0.0.1 at a free port: sends back every byte it
// receives, on each connection, until the client ends its side.
class EchoServer {
public:
    EchoServer();
    ~EchoServer();
    int Port() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Writes the bytes to 127.0.0.1:port and reads as many back; fails the
// current test on a time-out (10 seconds) instead of hanging.
QByteArray ExchangeBytes(int port, const QByteArray& bytes);
