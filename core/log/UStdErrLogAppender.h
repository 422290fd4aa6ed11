#pragma once

#include "core/log/ULogAppender.h"

class TLogger;

// Writes each line to standard error, where a terminal or cron's mail shows
// it: the text alone, without its level prefix (a person reads it, not a
// log viewer). A command-line run without a run log attaches one at error
// level, so that a failure never ends in silence.
class TStdErrLogAppender : public TLogAppender {
public:
    void Append(const QString& line) override;

    // One line of text to standard error, flushed at once.
    static void WriteLine(const QString& text);
    // Whether the logger's error lines already reach standard error through
    // one of these.
    static bool IsAttachedTo(const TLogger& logger);
};
