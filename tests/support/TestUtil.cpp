#include "TestUtil.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

TestDir::TestDir() : m_dir(QDir::tempPath() + QStringLiteral("/lvx-XXXXXX"))
{
    EXPECT_TRUE(m_dir.isValid());
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString ErrorOf(const std::function<void()>& action)
{
    return FailureOf(action).Message();
}

Exception FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e;
    }
    return Exception(QStringLiteral("(no error)"));
}

TimeZoneScope::TimeZoneScope(const char* zone) : m_earlier(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

TimeZoneScope::~TimeZoneScope()
{
    if (m_hadZone)
        qputenv("TZ", m_earlier);
    else
        qunsetenv("TZ");
    tzset();
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldLimit = limit.rlim_cur;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

UmaskScope::UmaskScope() : m_old(::umask(022)) {}

UmaskScope::~UmaskScope()
{
    ::umask(m_old);
}

int FileMode(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}
