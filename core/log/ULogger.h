#pragma once

#include "core/log/ULogAppender.h"

#include <vector>

// Passes each text to every attached appender whose level the text reaches,
// prefixed with its level ("[error]" and a TAB). Does not own its appenders.
class TLogger {
public:
    std::vector<TLogAppender*> Appenders;

    void AddAppender(TLogAppender* appender);
    // Removes every entry of the appender; its owner calls this before freeing it.
    void RemoveAppender(TLogAppender* appender);

    void Log(TLogLevel level, const QString& text);
    void LogDebug(const QString& text) { Log(llDebug, text); }
    void LogInfo(const QString& text) { Log(llInfo, text); }
    void LogError(const QString& text) { Log(llError, text); }

    // "[error]" and a TAB, and so on: what a line of that level starts with.
    static QString LevelPrefix(TLogLevel level);
};
