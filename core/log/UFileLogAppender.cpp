/*
 * Passes each line to WriteLogLine, whose exceptions reach the logging code.
 */
#include "core/log/UFileLogAppender.h"

#include "core/log/ULogUtil.h"

void TFileLogAppender::Append(const QString& line)
{
    WriteLogLine(FileName, line);
}
