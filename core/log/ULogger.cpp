#include "core/log/ULogger.h"

#include <algorithm>

void TLogger::AddAppender(TLogAppender* appender)
{
    Appenders.push_back(appender);
}

void TLogger::RemoveAppender(TLogAppender* appender)
{
    std::erase(Appenders, appender);
}

QString TLogger::LevelPrefix(TLogLevel level)
{
    switch (level) {
    case llFatal: return QStringLiteral("[fatal]\t");
    case llError: return QStringLiteral("[error]\t");
    case llWarn: return QStringLiteral("[warn]\t");
    case llInfo: return QStringLiteral("[info]\t");
    default: return QStringLiteral("[debug]\t");
    }
}

void TLogger::Log(TLogLevel level, const QString& text)
{
    if (Appenders.empty())
        return;
    const QString line = LevelPrefix(level) + text;
    // A copy, so that an appender attached or removed while a line is being
    // passed on cannot disturb the loop.
    const std::vector<TLogAppender*> appenders = Appenders;
    for (TLogAppender* appender : appenders)
        if (level >= appender->Level)
            appender->Append(line);
}
