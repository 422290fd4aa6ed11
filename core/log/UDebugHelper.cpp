/*
 * Keeps a single in-memory log for the process and attaches it to the global logger. Before
 * Initialize and after Finalize the text reads as empty, clearing does nothing and DebugLog gives
 * null.
 */
#include "core/log/UDebugHelper.h"

#include "core/log/ULog.h"

#include <memory>

namespace {
std::unique_ptr<TMemoryLogAppender>& Instance()
{
    static std::unique_ptr<TMemoryLogAppender> log;
    return log;
}
} // namespace

void TDebugHelper::Initialize()
{
    if (Instance())
        return;
    Instance() = std::make_unique<TMemoryLogAppender>();
    Instance()->SetDebugLevel();
    Instance()->MaxSize = DebugLogSize;
    TLog::GetGlobalLogger()->AddAppender(Instance().get());
}

void TDebugHelper::Finalize()
{
    if (!Instance())
        return;
    // The logger holds a bare pointer, so it must drop the appender before reset frees it.
    TLog::GetGlobalLogger()->RemoveAppender(Instance().get());
    Instance().reset();
}

QString TDebugHelper::GetLogText()
{
    return Instance() ? Instance()->GetText() : QString();
}

void TDebugHelper::ClearLog()
{
    if (Instance())
        Instance()->Clear();
}

TMemoryLogAppender* TDebugHelper::DebugLog()
{
    return Instance().get();
}
