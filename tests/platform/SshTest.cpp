/*
 * Runs the SSH client, the host key store and the local port forwarding against servers started
 * inside the test process. A client first connects, which makes the server's host key available,
 * and only then logs on with a password. A forwarding needs a local port from Listen before Start
 * ties it to the logged-on client and a destination. Bytes sent to that port then travel through
 * the SSH server to an echo server and back.
 */
#include "platform/Exception.h"
#include "platform/ssh/SshClient.h"
#include "platform/ssh/SshHostKeyStorage.h"
#include "platform/ssh/SshLocalForward.h"

#include "SshTestServer.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>
#include <thread>

namespace {

const QString User = QStringLiteral("tunnel");
const QString Password = QStringLiteral("s3cret pass");

// A port that nothing listens on: bound once, then let go.
int UnusedPort()
{
    // Port 0 lets the system choose a free port. The probe closes when the function returns, so
    // another process may take the port before the caller uses it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes on each run, and a shorter array equals the beginning of
    // a longer one.
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

class SshClientTest : public ::testing::Test {
protected:
    void ConnectAndLogOn()
    {
        client.Connect(QStringLiteral("127.0.0.1"), server.Port(), User, 10);
        client.AuthenticatePassword(Password);
    }

    // The server is declared before the client, so the client is destroyed first, while its server
    // still runs.
    SshTestServer server{User, Password};
    SshClient client;
};

TEST_F(SshClientTest, HostKeyIsKnownBeforeTheLogon)
{
    client.Connect(QStringLiteral("127.0.0.1"), server.Port(), User, 10);
    const SshHostKey key = client.ServerHostKey();
    EXPECT_EQ(key.TypeName(), QStringLiteral("ssh-ed25519"));
    EXPECT_EQ(key.Md5Fingerprint(), server.HostKeyFingerprint());
    EXPECT_EQ(key.Bits(), 256);
    // Connecting alone must not log on: the caller can look at the host key before the password is
    // sent.
    EXPECT_EQ(server.Logons(), 0);
    client.AuthenticatePassword(Password);
    EXPECT_EQ(server.Logons(), 1);
    EXPECT_TRUE(client.IsConnected());
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(SshClientTest, RefusedPasswordAndUnreachableServerGiveTheirReasons)
{
    client.Connect(QStringLiteral("127.0.0.1"), server.Port(), User, 10);
    const QString refused = ErrorOf([&] { client.AuthenticatePassword(QStringLiteral("wrong")); });
    EXPECT_EQ(refused, QStringLiteral("SSH logon refused: the server 127.0.0.1:%1 did not accept the user name "
                                      "\"tunnel\" and password.")
                           .arg(server.Port()));
    // The message names the user and the server but must not repeat the password that was tried.
    EXPECT_FALSE(refused.contains(QStringLiteral("wrong")));
    EXPECT_EQ(server.RefusedLogons(), 1);

    // The same client object is used again here after its refused logon, and a failed connect must
    // leave it unconnected.
    const int closedPort = UnusedPort();
    const QString unreachable = ErrorOf([&] { client.Connect(QStringLiteral("127.0.0.1"), closedPort, User, 5); });
    EXPECT_TRUE(unreachable.startsWith(QStringLiteral("Cannot connect to SSH server 127.0.0.1:%1. ").arg(closedPort)))
        << unreachable.toStdString();
    EXPECT_FALSE(client.IsConnected());
}

TEST(SshHostKey, RsaKeyLengthAndTextForm)
{
    SshTestServer rsaServer(User, Password, SshTestServer::KeyType::Rsa2048);
    SshClient client;
    client.Connect(QStringLiteral("127.0.0.1"), rsaServer.Port(), User, 10);
    const SshHostKey key = client.ServerHostKey();
    EXPECT_EQ(key.TypeName(), QStringLiteral("ssh-rsa"));
    EXPECT_EQ(key.Bits(), 2048);
    EXPECT_EQ(key.Md5Fingerprint(), rsaServer.HostKeyFingerprint());
    // The text form must hold the whole key, so that reading it back gives an equal one.
    EXPECT_EQ(SshHostKey::FromText(key.Text()), key);
    // A line whose type does not match its key, or that is not base64, is no key.
    EXPECT_TRUE(
        SshHostKey::FromText(key.Text().replace(QStringLiteral("ssh-rsa"), QStringLiteral("ssh-dss"))).IsEmpty());
    EXPECT_TRUE(SshHostKey::FromText(QStringLiteral("ssh-rsa %%%")).IsEmpty());
    EXPECT_TRUE(SshHostKey::FromText(QString()).IsEmpty());
}

TEST(SshHostKeyStorage, FindsKeysByHostNameInsideItsFolder)
{
    TestDir dir;
    const QString folder = dir.File(QStringLiteral("keys"));
    SshHostKeyStorage storage(folder);
    // The key is put together in SSH's wire form: a four-byte length of 11 and the type name, then
    // a length of 32 and the key bytes. The size 19 (4 + 11 + 4) is given explicitly because the
    // literal contains zero bytes, at which a plain C string would end.
    const SshHostKey key(QByteArray("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + QByteArray(32, 'k'));
    ASSERT_EQ(key.TypeName(), QStringLiteral("ssh-ed25519"));
    EXPECT_TRUE(storage.Find(QStringLiteral("db.example.com")).IsEmpty());

    storage.Add(QStringLiteral("db.example.com"), key);
    // Host names are found whatever their case.
    EXPECT_EQ(storage.Find(QStringLiteral("DB.Example.com")), key);
    EXPECT_TRUE(SshHostKeyStorage(folder).Find(QStringLiteral("other")).IsEmpty());

    // Names from settings never leave the folder.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("../escape"), QStringLiteral("a/b\\c")}) {
        storage.Add(name, key);
        EXPECT_EQ(storage.Find(name), key);
    }
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("escape.key"))));
    // One file for the host added first and one for each of the three odd names, so no two names
    // share a file. Hidden files are counted too, in case a name leads to a file that starts with
    // a dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4);
    // The mask covers the permission bits of the group and of others: only the owner may have
    // access to the file.
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("/db.example.com.key")) & 0x0077, 0);

    // A damaged file is no usable key.
    WriteBytes(folder + QStringLiteral("/db.example.com.key"), "ssh-ed25519 AAAA\n");
    EXPECT_TRUE(storage.Find(QStringLiteral("db.example.com")).IsEmpty());
}

class SshLocalForwardTest : public SshClientTest {
protected:
    void StartForward()
    {
        // The order matters: the client has to be logged on and the port listening before the
        // forwarding starts.
        ConnectAndLogOn();
        // A port found free may be taken again before the listen: try another.
        for (int attempt = 0; attempt < 5 && !forward.Listen(localPort = UnusedPort()); ++attempt)
            ;
        ASSERT_EQ(forward.Port(), localPort);
        forward.Start(client, QStringLiteral("127.0.0.1"), echo.Port());
    }

    // These members are destroyed before those of the base fixture, so the forwarding goes before
    // the client and the SSH server it works through.
    EchoServer echo;
    SshLocalForward forward;
    int localPort = 0;
};

TEST_F(SshLocalForwardTest, ForwardsAByteStreamBothWays)
{
    StartForward();
    EXPECT_TRUE(forward.IsActive());
    EXPECT_EQ(ExchangeBytes(localPort, "hello"), QByteArray("hello"));
    // Far more than one channel window in each direction at once.
    const QByteArray big = RandomBytes(6 * 1024 * 1024);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(ExchangeBytes(localPort, big) == big);
    EXPECT_EQ(server.LastDestination(), QStringLiteral("127.0.0.1:%1").arg(echo.Port()));
    // Each of the two exchanges opened a connection of its own, and each connection takes one
    // channel.
    EXPECT_EQ(server.ForwardedChannels(), 2);
}

TEST_F(SshLocalForwardTest, ServesSeveralConnectionsAtOnce)
{
    StartForward();
    std::vector<std::future<bool>> results;
    for (int i = 0; i < 4; ++i)
        results.push_back(std::async(std::launch::async, [this, i] {
            // The buffers begin alike and differ in length, from 262144 to 262147 bytes, so each
            // answer must also end at the right place.
            const QByteArray bytes = RandomBytes(256 * 1024 + i);
            return ExchangeBytes(localPort, bytes) == bytes;
        }));
    for (auto& r : results)
        EXPECT_TRUE(r.get());
}

TEST_F(SshLocalForwardTest, ListensOnLoopbackOnlyAndFreesThePortOnStop)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // A port in use, port 0 and a number above 65535 are refused by the return value, without an
    // exception.
    EXPECT_FALSE(forward.Listen(taken.serverPort()));
    EXPECT_FALSE(forward.Listen(0));
    EXPECT_FALSE(forward.Listen(65536));

    StartForward();
    // Another address of this machine does not reach the forwarding.
    QTcpServer anyAddress;
    // This listen succeeds only if the forwarding is bound to its one loopback address: a socket
    // bound to all addresses would hold the port here too.
    EXPECT_TRUE(anyAddress.listen(QHostAddress(QStringLiteral("127.0.0.2")), localPort));
    anyAddress.close();

    // Stop returns while a connection is open, and the port is free again.
    std::promise<void> connected;
    std::thread holder([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, localPort);
        socket.waitForConnected(5000);
        connected.set_value();
        socket.waitForDisconnected(10000);
    });
    // Waits until the other thread's attempt to connect is over, so that Stop does not run ahead
    // of it.
    connected.get_future().wait();
    forward.Stop();
    holder.join();
    EXPECT_FALSE(forward.IsActive());
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, localPort));
}

TEST_F(SshLocalForwardTest, LostSessionClosesConnections)
{
    // A server of the test's own, since it has to be destroyed in the middle of the session. The
    // fixture's server is not used here.
    auto lonelyServer = std::make_unique<SshTestServer>(User, Password);
    client.Connect(QStringLiteral("127.0.0.1"), lonelyServer->Port(), User, 10);
    client.AuthenticatePassword(Password);
    for (int attempt = 0; attempt < 5 && !forward.Listen(localPort = UnusedPort()); ++attempt)
        ;
    forward.Start(client, QStringLiteral("127.0.0.1"), echo.Port());
    lonelyServer.reset();
    // The loss is noticed in the background, so the state is polled for about five seconds (200
    // times 25 ms) at the least before the test gives up.
    for (int i = 0; i < 200 && forward.IsActive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(forward.IsActive());
}

} // namespace
