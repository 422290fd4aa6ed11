/*
 * Checks that after CatchFileSizeSignal a write past the file-size limit fails with EFBIG instead
 * of ending the process, and that a program started later has SIGXFSZ at its default. The signal
 * action and the limit belong to the whole process, so a scope object saves them first and puts
 * them back for the tests that follow.
 */
#include "platform/process/FileSizeSignal.h"

#include "TestUtil.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The signal's disposition and the file-size limit of this process, put
// back when the scope ends.
class SignalAndLimitScope {
public:
    SignalAndLimitScope()
    {
        sigaction(SIGXFSZ, nullptr, &m_action);
        getrlimit(RLIMIT_FSIZE, &m_limit);
    }
    ~SignalAndLimitScope()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_action, nullptr);
    }
    void Limit(rlim_t bytes) const
    {
        // Lowers just the soft limit; with the hard limit unchanged, the destructor may raise it
        // again without privileges.
        rlimit limit = m_limit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    struct sigaction m_action {};
    rlimit m_limit{};
};

TEST(FileSizeSignalTest, AWritePastTheLimitFailsAsFileTooLargeAndAStartedProgramGetsTheDefaultBack)
{
    TestDir dir;
    const SignalAndLimitScope restore;
    // An inherited "ignore" would also make the write fail with EFBIG and so hide a missing
    // handler.
    std::signal(SIGXFSZ, SIG_DFL);
    CatchFileSizeSignal();

    const int fd =
        ::open(dir.File(QStringLiteral("limited")).toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const char block[100] = {};
    restore.Limit(150);
    EXPECT_EQ(::write(fd, block, sizeof block), 100);
    EXPECT_EQ(::write(fd, block, sizeof block), 50) << "up to the limit";
    errno = 0;
    EXPECT_EQ(::write(fd, block, sizeof block), -1) << "this process lives on";
    EXPECT_EQ(errno, EFBIG);
    ::close(fd);

    // Neither ignored nor caught in a program this one starts.
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("grep -E '^Sig(Ign|Cgt)' /proc/self/status")});
    ASSERT_TRUE(child.waitForFinished(10000));
    const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    for (const QString& line : lines) {
        // Signal n is bit n - 1 of these hexadecimal masks.
        const qulonglong mask = line.section(u'\t', 1).trimmed().toULongLong(nullptr, 16);
        EXPECT_EQ(mask & (1ULL << (SIGXFSZ - 1)), 0ULL) << line.toStdString();
    }
}

} // namespace
