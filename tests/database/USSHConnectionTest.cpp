/*
 * Runs an SSH tunnel against a test SSH server and an echo server on the local machine. The
 * fixture points a tunnel at both; Connect then checks the host key, logs on and searches for a
 * free local port, and bytes sent to that port must come back from the echo server. A recording
 * dialog answers the question about an unknown key, and its list of texts shows how often the user
 * was asked. The tests share the folder of stored host keys, which is emptied before each of them.
 */
#include "database/logon/USSHConnection.h"

#include "core/app/UApp.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/system/USystemUtil.h"
#include "platform/Exception.h"

#include "SshTestServer.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <functional>
#include <vector>

namespace {

const QString Host = QStringLiteral("127.0.0.1");
const QString User = QStringLiteral("dbtunnel");
const QString Password = QStringLiteral("pa55 word");

// Answers every box with a chosen button and keeps the texts it was shown.
class RecordingDialogs : public IDialogs {
public:
    // The list is not owned and has to outlive this object. The fixture ensures this by removing
    // the dialogs in its destructor, before its members go.
    explicit RecordingDialogs(TModalResult answer, QStringList* texts) : m_answer(answer), m_texts(texts) {}
    TModalResult MessageBox(const QString& text, const QString&, TMsgButtons buttons, TMsgDlgType) override
    {
        m_texts->append(text);
        EXPECT_EQ(buttons, TMsgButtons::OkCancel);
        return m_answer;
    }
    void ShowExceptionReport(const QString&) override {}

private:
    TModalResult m_answer;
    QStringList* m_texts;
};

// Puts the program in window mode for as long as the object lives; without one the tunnel code
// sees command-line mode. The destructor clears the instance rather than restoring an earlier one,
// so two must not overlap.
class WindowApp : public TApp {
public:
    WindowApp()
    {
        GuiMode = true;
        AppInstance = this;
    }
    ~WindowApp() override { AppInstance = nullptr; }
    void RunGui() override {}
};

// Holds a run of local ports by listening on each, so that tests running
// in parallel cannot take them; the run lies below the system's range for
// outgoing connections.
class PortRun {
public:
    // Picks a random start from 10000 to 29999 and listens on each port of the run. If one is
    // taken, all are given up and another start is tried, up to 50 times. The longest run used
    // here, 22 ports, ends at 30020 at most, below 32768, where the range for outgoing connections
    // starts by default on Linux.
    explicit PortRun(int length)
    {
        for (int attempt = 0; attempt < 50 && m_holders.empty(); ++attempt) {
            m_base = 10000 + int(QRandomGenerator::global()->bounded(20000));
            for (int p = m_base; p < m_base + length; ++p) {
                m_holders.push_back(std::make_unique<QTcpServer>());
                if (!m_holders.back()->listen(QHostAddress::LocalHost, quint16(p))) {
                    // Closes the ports already held; the empty list is also what makes the outer
                    // loop try again.
                    m_holders.clear();
                    break;
                }
            }
        }
        EXPECT_FALSE(m_holders.empty()) << "no run of " << length << " free ports";
    }

    int Base() const { return m_base; }
    // Closes the port but keeps its server object, so Take can listen on it again. The port must
    // belong to the run, as the index is not checked.
    void Release(int port) { m_holders[port - m_base]->close(); }
    // A failed ASSERT leaves just this function; the calling test goes on, but is marked as
    // failed.
    void Take(int port) { ASSERT_TRUE(m_holders[port - m_base]->listen(QHostAddress::LocalHost, quint16(port))); }

private:
    int m_base = 0;
    std::vector<std::unique_ptr<QTcpServer>> m_holders;
};

// The first port of a run that is free at the moment.
int FreePortRun(int length)
{
    // The temporary run is destroyed on return, so its ports are open to other programs again.
    // Should one be taken meanwhile, the tunnel's own search moves on to the next.
    return PortRun(length).Base();
}

class SSHConnectionTest : public ::testing::Test {
protected:
    SSHConnectionTest()
    {
        // Every test server has a key of its own: start with none known.
        QDir(GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("HostKeys")).removeRecursively();
        Answer(mrOk);
    }
    ~SSHConnectionTest() override { SetDialogs(nullptr); }

    // Replaces the dialogs, but the texts go on collecting in the same list, so its size counts
    // the questions of the whole test.
    void Answer(TModalResult answer) { SetDialogs(std::make_unique<RecordingDialogs>(answer, &asked)); }

    // Sets the values without connecting. LocalPort is where the search starts; Connect changes it
    // to the port it found.
    void Configure(TSSHConnection& tunnel, const SshTestServer& to, int firstPort)
    {
        tunnel.SSHHost = Host;
        tunnel.SSHPort = to.Port();
        tunnel.SSHUserName = User;
        tunnel.SSHPassword = Password;
        tunnel.DestPort = echo.Port();
        tunnel.LocalPort = firstPort;
    }

    // The file is named after the host alone, without the port, so two test servers on this
    // machine share one key file.
    QString KeyFile() const
    {
        return GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("HostKeys/127.0.0.1.key");
    }

    SshTestServer server{User, Password};
    EchoServer echo;
    QStringList asked;
};

TEST_F(SSHConnectionTest, ConfirmedHostKeyIsKeptAndNotAskedAgain)
{
    WindowApp app;
    TSSHConnection tunnel;
    EXPECT_EQ(tunnel.LocalPort, 4217);
    Configure(tunnel, server, FreePortRun(3));
    EXPECT_FALSE(tunnel.Connected());

    tunnel.Connect();
    // ASSERT, because the next check reads the first item.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("The authenticity of server can not be verified.\r\n"
                                       "Fingerprint for the key received from server: %1.\r\n"
                                       "Key length: 256 bits.\r\n"
                                       "Are you sure you want to continue connecting?")
                            .arg(server.HostKeyFingerprint()));
    EXPECT_TRUE(tunnel.Connected());
    const int firstPort = tunnel.LocalPort;
    EXPECT_EQ(server.Logons(), 1);
    EXPECT_EQ(ExchangeBytes(tunnel.LocalPort, "SELECT 1"), QByteArray("SELECT 1"));
    EXPECT_EQ(server.LastDestination(), QStringLiteral("127.0.0.1:%1").arg(echo.Port()));
    EXPECT_TRUE(QFile::exists(KeyFile()));
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for others, so neither may
    // have any access to the key file.
    EXPECT_EQ(QFile::permissions(KeyFile()) & 0x0077, 0);

    // Connecting an open tunnel closes it first and opens it again.
    tunnel.Connect();
    EXPECT_TRUE(tunnel.Connected());
    EXPECT_EQ(server.Logons(), 2);
    tunnel.Disconnect();
    EXPECT_FALSE(tunnel.Connected());
    // Disconnecting a closed tunnel has to be harmless.
    tunnel.Disconnect();

    // After a restart of the program the key is still known.
    TSSHConnection later;
    Configure(later, server, firstPort);
    later.Connect();
    // Still one question: the new tunnel object found the key in the file.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(ExchangeBytes(later.LocalPort, "again"), QByteArray("again"));
}

TEST_F(SSHConnectionTest, CancelFailsTheLogonAndStoresNothing)
{
    WindowApp app;
    Answer(mrCancel);
    TSSHConnection tunnel;
    Configure(tunnel, server, FreePortRun(1));
    EXPECT_EQ(ErrorOf([&] { tunnel.Connect(); }),
              QStringLiteral("The host key of SSH server 127.0.0.1 was not accepted."));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(tunnel.Connected());
    EXPECT_FALSE(tunnel.Client->IsConnected());
    // The key is checked before the logon, so after a cancel the server has seen none.
    EXPECT_EQ(server.Logons(), 0);
    EXPECT_FALSE(QFile::exists(KeyFile()));
}

TEST_F(SSHConnectionTest, CommandLineModeRefusesAnUnknownKeyAndUsesAKnownOne)
{
    ASSERT_FALSE(TApp::IsGuiMode());
    TMemoryLogAppender runLog;
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    cmdline->AddAppender(&runLog);
    TSSHConnection tunnel;
    Configure(tunnel, server, FreePortRun(1));
    const QString error = ErrorOf([&] { tunnel.Connect(); });
    // The appender is a local object and must be removed before it goes. ErrorOf catches the
    // exception, so this line is reached.
    cmdline->RemoveAppender(&runLog);

    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The host key of SSH server 127.0.0.1 is not known (fingerprint %1, 256 bits)")
                             .arg(server.HostKeyFingerprint())))
        << error.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(runLog.Lines.size(), 1);
    EXPECT_TRUE(runLog.Lines[0].contains(QStringLiteral("[error]")));
    EXPECT_TRUE(runLog.Lines[0].contains(error));
    EXPECT_FALSE(tunnel.Connected());
    EXPECT_EQ(server.Logons(), 0);

    {
        // Window mode lasts for this block alone. The key is confirmed and stored here, so the
        // connect after it succeeds in command-line mode without a question.
        WindowApp app;
        tunnel.Connect();
        tunnel.Disconnect();
    }
    tunnel.Connect();
    EXPECT_TRUE(tunnel.Connected());
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(SSHConnectionTest, ChangedHostKeyIsRefused)
{
    WindowApp app;
    TSSHConnection tunnel;
    Configure(tunnel, server, FreePortRun(1));
    tunnel.Connect();
    tunnel.Disconnect();

    // It has a different key but the same host name, user and password, so the stored key is the
    // one thing that does not match.
    SshTestServer impostor(User, Password);
    Configure(tunnel, impostor, tunnel.LocalPort);
    const QString error = ErrorOf([&] { tunnel.Connect(); });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The host key of SSH server 127.0.0.1 differs from the key stored for it")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(KeyFile()));
    // The one question is from the first connect: a changed key is refused outright and not
    // offered for confirmation.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(impostor.Logons(), 0);
    EXPECT_FALSE(tunnel.Connected());
}

TEST_F(SSHConnectionTest, RefusedLogonGivesTheServersAnswer)
{
    WindowApp app;
    TSSHConnection tunnel;
    Configure(tunnel, server, FreePortRun(1));
    // Has to follow Configure, which sets the right password.
    tunnel.SSHPassword = QStringLiteral("not it");
    const int firstPort = tunnel.LocalPort;
    EXPECT_EQ(ErrorOf([&] { tunnel.Connect(); }),
              QStringLiteral(
                  "SSH logon refused: the server 127.0.0.1:%1 did not accept the user name \"dbtunnel\" and password.")
                  .arg(server.Port()));
    EXPECT_EQ(server.RefusedLogons(), 1);
    EXPECT_FALSE(tunnel.Connected());
    EXPECT_FALSE(tunnel.Client->IsConnected());
    // The logon failed before the port search.
    EXPECT_EQ(tunnel.LocalPort, firstPort);
}

TEST_F(SSHConnectionTest, LocalPortSearchSkipsTakenPortsAndGoesOnFromTheLastOne)
{
    WindowApp app;
    // Holds base to base+21: two taken ports before the free one, and from base+2 on exactly the
    // twenty that a search tries.
    PortRun ports(22);
    const int base = ports.Base();
    ports.Release(base + 2);

    TSSHConnection tunnel;
    Configure(tunnel, server, base);
    tunnel.Connect();
    EXPECT_EQ(tunnel.LocalPort, base + 2);
    EXPECT_EQ(ExchangeBytes(base + 2, "through the third port"), QByteArray("through the third port"));
    tunnel.Disconnect();

    // The next connect starts where the last one ended.
    ports.Release(base);
    tunnel.Connect();
    // The port at base is free again, but the search starts at base+2 and does not go back.
    EXPECT_EQ(tunnel.LocalPort, base + 2);
    tunnel.Disconnect();

    // Twenty taken ports in a row: no tunnel, and the SSH logon is closed again.
    ports.Take(base + 2);
    EXPECT_EQ(ErrorOf([&] { tunnel.Connect(); }), QStringLiteral("Can not use SSH tunneling: bing listen port error."));
    EXPECT_FALSE(tunnel.Connected());
    EXPECT_FALSE(tunnel.Client->IsConnected());
    // All twenty ports from base+2 to base+21 were tried, which leaves LocalPort one past the
    // last.
    EXPECT_EQ(tunnel.LocalPort, base + 22);
}

TEST_F(SSHConnectionTest, SearchStartsAtTheProductsFirstPort)
{
    WindowApp app;
    TSSHConnection tunnel;
    Configure(tunnel, server, TSSHConnection::FirstLocalPort);
    tunnel.Connect();
    // Other programs (or parallel tests) may hold the first ports.
    EXPECT_GE(tunnel.LocalPort, 4217);
    // Twenty tries starting at 4217 end at 4236.
    EXPECT_LE(tunnel.LocalPort, 4236);
    EXPECT_EQ(ExchangeBytes(tunnel.LocalPort, "4217"), QByteArray("4217"));
}

} // namespace
