/*
 * Prints log lines to standard error in the local 8-bit encoding, for loggers and for direct
 * callers of WriteLine alike.
 */
#include "core/log/UStdErrLogAppender.h"

#include "core/log/ULogger.h"

#include <algorithm>
#include <cstdio>

// Without a TAB indexOf gives -1, so the cut starts at 0 and the whole line is kept.
void TStdErrLogAppender::Append(const QString& line)
{
    // The logger's prefix ("[error]" and a TAB) ends at the first TAB.
    WriteLine(line.mid(line.indexOf(u'\t') + 1));
}

void TStdErrLogAppender::WriteLine(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool TStdErrLogAppender::IsAttachedTo(const TLogger& logger)
{
    return std::any_of(logger.Appenders.begin(), logger.Appenders.end(), [](const TLogAppender* appender) {
        // An appender set to fatal only would not show errors, so it does not count.
        return appender->Level <= llError && dynamic_cast<const TStdErrLogAppender*>(appender);
    });
}
