#pragma once

#include <QString>
#include <cstdint>

// 0 debug, 1 info, 2 warn, 3 error, 4 fatal.
using TLogLevel = std::uint8_t;

constexpr TLogLevel llDebug = 0;
constexpr TLogLevel llInfo = 1;
constexpr TLogLevel llWarn = 2;
constexpr TLogLevel llError = 3;
constexpr TLogLevel llFatal = 4;

// Receives the lines of the loggers it is attached to whose level reaches
// its own. Appenders are owned by whoever attaches them, never by a logger.
class TLogAppender {
public:
    virtual ~TLogAppender() = default;

    TLogLevel Level = llDebug;

    void SetDebugLevel() { Level = llDebug; }
    void SetInfoLevel() { Level = llInfo; }
    void SetErrorLevel() { Level = llError; }

    // The line arrives already carrying its level prefix.
    virtual void Append(const QString& line) = 0;
};
