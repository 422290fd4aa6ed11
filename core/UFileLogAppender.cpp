/*
 * Passes each line to WriteLogLine under the appender's own FileName.
 */
#include "core/UFileLogAppender.h"

#include "core/ULogUtil.h"

void TFileLogAppender::Append(const QString& line)
{
    WriteLogLine(FileName, line);
}
