/*
 * Finds loggers by name in one process-wide list and adds those not yet there.
 */
#include "core/log/ULog.h"

#include <memory>
#include <utility>
#include <vector>

namespace {
using Entry = std::pair<QString, std::unique_ptr<TLogger>>;

// Held by unique_ptr, so pointers handed out stay valid when the vector grows.
std::vector<Entry>& Registry()
{
    static std::vector<Entry> loggers;
    return loggers;
}
} // namespace

TLogger* TLog::GetLogger(const QString& name)
{
    auto& loggers = Registry();
    for (auto& [entryName, logger] : loggers)
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return logger.get();
    loggers.emplace_back(name, std::make_unique<TLogger>());
    return loggers.back().second.get();
}

void TLog::Finalize()
{
    // Pointers from GetLogger dangle after this.
    Registry().clear();
}
