#pragma once

#include "core/log/ULogger.h"

// The process-wide registry of named loggers. Names are compared without
// regard to case; asking for a new name creates its logger. The registry
// owns the loggers; they live until Finalize.
class TLog {
public:
    static TLogger* GetLogger(const QString& name);
    static TLogger* GetGlobalLogger() { return GetLogger(QStringLiteral("Global")); }

    // Frees every logger (not their appenders): the end of the process, or
    // a test that wants a fresh registry.
    static void Finalize();
};

// The global logger's levels, for code that logs as it goes.
inline void LogDebug(const QString& text)
{
    TLog::GetGlobalLogger()->LogDebug(text);
}

inline void LogInfo(const QString& text)
{
    TLog::GetGlobalLogger()->LogInfo(text);
}

inline void LogError(const QString& text)
{
    TLog::GetGlobalLogger()->LogError(text);
}
