/*
 * Hands SQL text to one replaceable opener function, or to the debug log while none is set.
 */
#include "app/USourceSqlWindow.h"

#include "core/ULog.h"

namespace {

TSourceSqlWindowOpener& Opener()
{
    static TSourceSqlWindowOpener opener;
    return opener;
}

} // namespace

TSourceSqlWindowOpener SetSourceSqlWindowOpener(TSourceSqlWindowOpener opener)
{
    // Returns the former opener, so a caller can restore it.
    std::swap(Opener(), opener);
    return opener;
}

void OpenSourceSqlWindow(const QString& sql)
{
    if (Opener())
        Opener()(sql);
    else
        TLog::GetGlobalLogger()->LogDebug(QStringLiteral("No source SQL window for: ") + sql);
}
