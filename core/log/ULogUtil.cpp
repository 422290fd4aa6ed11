#include "core/log/ULogUtil.h"

#include "core/log/ULogger.h"
#include "core/log/UStdErrLogAppender.h"
#include "core/text/UTimeUtil.h"
#include "platform/Exception.h"

#include <QFile>
#include <map>
#include <mutex>

namespace {
std::mutex& LogFileLock()
{
    static std::mutex lock;
    return lock;
}

struct TFallback {
    // Empty while the file takes its lines; then why it did not.
    QString Reason;
};

// The files with a fallback, under LogFileLock.
std::map<QString, TFallback>& Fallbacks()
{
    static std::map<QString, TFallback> fallbacks;
    return fallbacks;
}

// The text as standard error shows a log line: without its level tag.
QString WithoutLevelTag(const QString& text)
{
    for (const TLogLevel level : {llDebug, llInfo, llWarn, llError, llFatal}) {
        const QString tag = TLogger::LevelPrefix(level);
        if (text.startsWith(tag))
            return text.mid(tag.size());
    }
    return text;
}

// A line of a file whose fallback took over.
void WriteFallbackLine(const TFallback& fallback, const QString& text)
{
    const QString line = WithoutLevelTag(text);
    if (line != fallback.Reason)
        TStdErrLogAppender::WriteLine(line);
}
} // namespace

TLogFileFallback::TLogFileFallback(QString fileName) : m_fileName(std::move(fileName))
{
    std::lock_guard guard(LogFileLock());
    Fallbacks()[m_fileName] = TFallback();
}

TLogFileFallback::~TLogFileFallback()
{
    std::lock_guard guard(LogFileLock());
    Fallbacks().erase(m_fileName);
}

bool TLogFileFallback::HasFailed(const QString& fileName)
{
    std::lock_guard guard(LogFileLock());
    const auto found = Fallbacks().find(fileName);
    return found != Fallbacks().end() && !found->second.Reason.isEmpty();
}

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
    const auto fallback = Fallbacks().find(fileName);
    if (fallback != Fallbacks().end() && !fallback->second.Reason.isEmpty()) {
        WriteFallbackLine(fallback->second, text);
        return;
    }
    // The file cannot take the line: with a fallback, the reason and the
    // line go to standard error, and so will every later line.
    const auto failure = [&](const QString& reason) {
        if (fallback != Fallbacks().end()) {
            fallback->second.Reason = reason;
            TStdErrLogAppender::WriteLine(reason);
            WriteFallbackLine(fallback->second, text);
        }
        return Exception(reason);
    };
    QFile file(fileName);
    // A new log is the user's only: run logs hold the values of rejected
    // rows and the names of databases and tables. Unbuffered: a full disk
    // shows in the write itself (a buffer would hold it until closing,
    // which drops the failure unseen), and the part of the line that did
    // fit can be taken out again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw failure(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const qint64 lineStart = file.size();
    // A write the system took only in part is tried on with the rest, so
    // the failure comes with the system's reason.
    for (qint64 done = 0; done < line.size();) {
        const qint64 written = file.write(line.constData() + done, line.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            // A log that ends in half a line reads as a crash, not as a full disk.
            file.resize(lineStart);
            throw failure(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
        }
        done += written;
    }
}
