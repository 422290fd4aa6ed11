#include "core/ULogUtil.h"

#include "core/UTimeUtil.h"
#include "platform/Exception.h"

#include <QFile>
#include <mutex>

namespace {
std::mutex& LogFileLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

QString FormatLogTime(const QDateTime& time)
{
    return FormatLocaleDateTime(time, QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

void WriteLogLine(const QString& fileName, const QString& text)
{
    if (fileName.isEmpty())
        return;
    const QByteArray line =
        (u'[' + FormatLogTime(QDateTime::currentDateTime()) + QStringLiteral("] ") + text + QStringLiteral("\r\n"))
            .toUtf8();
    std::lock_guard guard(LogFileLock());
    QFile file(fileName);
    // A new log is the user's only: run logs hold the values of rejected
    // rows and the names of databases and tables.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // The line waits in the file's buffer until flushed: a full disk shows
    // only there, and closing would drop the failure unseen.
    if (file.write(line) != line.size() || !file.flush())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}
