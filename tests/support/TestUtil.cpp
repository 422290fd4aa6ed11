/*
 * Gives tests file access, captured exceptions and temporary changes to their surroundings. The
 * scope classes alter state the whole process or file system shares, such as the environment, the
 * umask or a folder, and their destructors put it back, so overlapping scopes on the same state
 * must end in reverse order. KeptBadFiles finds and sorts the files that TakeKeptBadFile reads and
 * removes.
 */
#include "TestUtil.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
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

// qgetenv gives empty bytes both for an unset and for an empty TZ, so m_hadZone keeps the two
// apart for the restore.
TimeZoneScope::TimeZoneScope(const char* zone) : m_earlier(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    // The C library caches the zone; tzset makes it read TZ again.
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

EnvironmentScope::~EnvironmentScope()
{
    for (auto it = m_earlier.rbegin(); it != m_earlier.rend(); ++it) {
        if (it->WasSet)
            qputenv(it->Name.constData(), it->Value);
        else
            qunsetenv(it->Name.constData());
    }
}

void EnvironmentScope::Set(const char* name, const QByteArray& value)
{
    Remember(name);
    qputenv(name, value);
}

void EnvironmentScope::Unset(const char* name)
{
    Remember(name);
    qunsetenv(name);
}

void EnvironmentScope::Remember(const char* name)
{
    // Only the value before the first change counts: after Set to "1" and then "2", the destructor
    // still restores what preceded "1".
    for (const Earlier& earlier : m_earlier) {
        if (earlier.Name == name)
            return;
    }
    m_earlier.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    // SIGXFSZ ends the process by default; once ignored, the oversized write fails with EFBIG
    // instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldLimit = limit.rlim_cur;
    // Only the soft limit changes. Lowering the hard one too would keep an unprivileged process
    // from raising it again in the destructor.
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
    // The mask drops the file type bits: 0100600 becomes 0600.
    return static_cast<int>(status.st_mode & 07777);
}

CopyForEveryUser::CopyForEveryUser(const QString& file)
{
    const QString copy = m_dir.File(QFileInfo(file).fileName());
    if (!QFile::copy(file, copy)) {
        m_why = QStringLiteral("%1 could not be copied to %2").arg(file, copy);
        return;
    }
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    // QTemporaryDir creates its folder for the owner alone, so the folder needs opening as well as
    // the copy.
    QFile::setPermissions(m_dir.Path(), everyone);
    QFile::setPermissions(copy, everyone);
    // Every folder above it must let others through too; the temporary
    // folder (TMPDIR) may not.
    for (QDir folder(m_dir.Path()); !folder.isRoot(); folder.cdUp()) {
        // Passing through a folder takes its execute bit for others: 0711 will do, 0700 will not.
        if ((FileMode(folder.path()) & S_IXOTH) == 0) {
            m_why = QStringLiteral("the folder %1 is closed to other users").arg(folder.path());
            return;
        }
    }
    // Set only after every check, so a non-empty path means the copy was made and the folders let
    // others through.
    m_path = copy;
}

QStringList KeptBadFiles(const QString& badFileName)
{
    const QFileInfo base(badFileName);
    // Only the last extension is split off: "orders_bad.csv" gives the stem "orders_bad" and the
    // suffix ".csv", between which the date and time stand.
    const QString suffix = base.suffix().isEmpty() ? QString() : u'.' + base.suffix();
    const QString stem = base.fileName().chopped(suffix.size());
    const QRegularExpression kept(QStringLiteral("^") + QRegularExpression::escape(stem) +
                                  QStringLiteral("_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:_(\\d+))?") +
                                  QRegularExpression::escape(suffix) + u'$');
    // The sort key is the time text, then the number. Zero-padded fields make text order match
    // time order, and comparing numbers as int puts _10 after _2; a name without a number counts
    // as 1.
    QList<std::pair<std::pair<QString, int>, QString>> found;
    for (const QString& name : QDir(base.absolutePath()).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = kept.match(name);
        if (match.hasMatch())
            found.append({{match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()},
                          base.absolutePath() + u'/' + name});
    }
    std::sort(found.begin(), found.end());
    QStringList files;
    for (const auto& file : found)
        files << file.second;
    return files;
}

QByteArray TakeKeptBadFile(const QString& badFileName)
{
    const QStringList files = KeptBadFiles(badFileName);
    // The expectation does not end the function: with several files, the first in order is still
    // read and removed, and the others stay.
    EXPECT_LE(files.size(), 1) << files.join(u'\n').toStdString();
    if (files.isEmpty())
        return {};
    const QByteArray bytes = ReadFileBytes(files[0]);
    QFile::remove(files[0]);
    return bytes;
}

FolderBlocked::FolderBlocked(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_aside(m_folder + QStringLiteral(".blocked-aside"))
{
    // A folder that does not exist needs no move; the blocking file then simply takes its name.
    EXPECT_TRUE(!QFileInfo::exists(m_folder) || QDir().rename(m_folder, m_aside)) << m_folder.toStdString();
    WriteBytes(m_folder, "a file where the folder was");
}

FolderBlocked::~FolderBlocked()
{
    // The blocking file must go first to free the name for the rename.
    QFile::remove(m_folder);
    if (QFileInfo::exists(m_aside))
        QDir().rename(m_aside, m_folder);
}
