// scripts/testdb run from a copy of the checkout in a folder that only its
// owner may enter, as a mktemp -d folder or /root is.
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

struct TScriptRun {
    int ExitCode = -1;
    QString Output;
};

class TestDbScriptTest : public ::testing::Test {
protected:
    TestDbScriptTest()
    {
        // TestDir folders are the owner's only (mode 0700).
        QDir().mkpath(checkout.File(QStringLiteral("scripts/testdb.d")));
        QFile::copy(QStringLiteral(LVX_SOURCE_DIR "/scripts/testdb"), Script());
        QFile::setPermissions(Script(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~TestDbScriptTest() override { Run(QStringLiteral("stop")); }

    QString Script() const { return checkout.File(QStringLiteral("scripts/testdb")); }
    void WriteCatalogSql(const QByteArray& sql) const
    {
        WriteBytes(checkout.File(QStringLiteral("scripts/testdb.d/db2catalog.sql")), sql);
    }
    // Runs the script in the checkout, on this test's cluster folder.
    TScriptRun Run(const QString& command) const
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LVX_TESTDB_DIR"), clusterDir.Path());
        script.setProcessEnvironment(environment);
        script.setWorkingDirectory(checkout.Path());
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(Script(), {command});
        TScriptRun run;
        if (!script.waitForFinished(120000))
            return run;
        run.ExitCode = script.exitCode();
        run.Output = QString::fromUtf8(script.readAll());
        return run;
    }
    // The server's process id while one runs on the cluster folder, else 0.
    qint64 ServerPid() const
    {
        const QByteArray pidFile = ReadFileBytes(clusterDir.File(QStringLiteral("data/postmaster.pid")));
        const qint64 pid = pidFile.split('\n').first().toLongLong();
        return pid > 0 && kill(pid_t(pid), 0) == 0 ? pid : 0;
    }

    TestDir checkout;
    TestDir clusterDir;
};

TEST_F(TestDbScriptTest, AStartThatFailsAfterTheServerRanIsStoppedByStop)
{
    WriteCatalogSql("SELECT no_such_function();\n");
    const TScriptRun started = Run(QStringLiteral("start"));
    EXPECT_NE(started.ExitCode, 0) << started.Output.toStdString();
    // The server's user got the SQL, not a closed folder.
    EXPECT_TRUE(started.Output.contains(QStringLiteral("no_such_function"))) << started.Output.toStdString();
    const qint64 pid = ServerPid();
    ASSERT_NE(pid, 0) << "the server should have started before the SQL failed";

    EXPECT_EQ(Run(QStringLiteral("stop")).ExitCode, 0);
    // Its process ends a moment after it has removed its pid file.
    bool running = true;
    for (int i = 0; i < 100 && running; ++i) {
        running = kill(pid_t(pid), 0) == 0;
        if (running)
            QThread::msleep(50);
    }
    EXPECT_FALSE(running) << "the server still runs";
}

} // namespace
