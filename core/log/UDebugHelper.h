#pragma once

#include "core/log/UMemoryLogAppender.h"

// The process-wide debug log: every line of the "Global" logger, at most
// 524288 characters, kept in memory for the log viewer and error reports.
class TDebugHelper {
public:
    static constexpr qint32 DebugLogSize = 524288;

    // Creates the debug log and attaches it to "Global" (start of the process).
    static void Initialize();
    // Removes it from "Global" and frees it (end of the process).
    static void Finalize();

    static QString GetLogText();
    static void ClearLog();
    static TMemoryLogAppender* DebugLog();
};
