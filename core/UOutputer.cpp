/*
 * Hands each printed line first to the log file and then to the OnPrint callback; an error from
 * the log write keeps the callback from running.
 */
#include "core/UOutputer.h"

#include "core/ULogUtil.h"

void TOutputer::Print(const QString& text)
{
    if (!LogFile.isEmpty())
        WriteLogLine(LogFile, text);
    if (OnPrint)
        OnPrint(text);
}
