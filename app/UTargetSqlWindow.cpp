/*
 * Hands SQL text and its mode to one replaceable opener function, or logs the text alone while
 * none is set.
 */
#include "app/UTargetSqlWindow.h"

#include "core/ULog.h"

namespace {

TTargetSqlWindowOpener& Opener()
{
    static TTargetSqlWindowOpener opener;
    return opener;
}

} // namespace

TTargetSqlWindowOpener SetTargetSqlWindowOpener(TTargetSqlWindowOpener opener)
{
    // Returns the former opener, so a caller can restore it.
    std::swap(Opener(), opener);
    return opener;
}

void OpenTargetSqlWindow(const QString& sql, TTargetSqlWindowMode mode)
{
    if (Opener())
        Opener()(sql, mode);
    else
        LogDebug(QStringLiteral("No target SQL window for: ") + sql);
}
