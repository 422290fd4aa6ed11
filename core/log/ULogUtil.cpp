#include "core/log/ULogUtil.h"

#include "core/text/UTimeUtil.h"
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
    // rows and the names of databases and tables. Unbuffered: a full disk
    // shows in the write itself (a buffer would hold it until closing,
    // which drops the failure unseen), and the part of the line that did
    // fit can be taken out again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const qint64 lineStart = file.size();
    // A write the system took only in part is tried on with the rest, so
    // the failure comes with the system's reason.
    for (qint64 done = 0; done < line.size();) {
        const qint64 written = file.write(line.constData() + done, line.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            // A log that ends in half a line reads as a crash, not as a full disk.
            file.resize(lineStart);
            throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
        }
        done += written;
    }
}
