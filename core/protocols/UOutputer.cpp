#include "core/protocols/UOutputer.h"

#include "core/log/ULogUtil.h"
#include "core/log/ULogger.h"

#include <QScopeGuard>

void TOutputer::Print(const QString& text)
{
    if (!LogFile.isEmpty())
        WriteLogLine(LogFile, m_logTag + text);
    if (OnPrint)
        OnPrint(text);
}

bool TOutputer::LogFileFailed() const
{
    return !LogFile.isEmpty() && TLogFileFallback::HasFailed(LogFile);
}

void TOutputer::PrintError(const QString& text)
{
    // Through Print, which an outputer may extend (the window's memo shows
    // the text itself).
    m_logTag = TLogger::LevelPrefix(llError);
    const auto untag = qScopeGuard([this] { m_logTag.clear(); });
    Print(text);
}
