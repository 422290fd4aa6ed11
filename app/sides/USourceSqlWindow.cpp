/*
 * Installs and calls the source SQL window's opener through the shared hook; "source" appears just
 * in the log line written when none is installed.
 */
#include "app/sides/USourceSqlWindow.h"

#include "app/sides/USqlWindowOpener.h"

TSourceSqlWindowOpener SetSourceSqlWindowOpener(TSourceSqlWindowOpener opener)
{
    return TSqlWindowOpenerHook<TSourceSqlWindowOpener>::Set(std::move(opener));
}

void OpenSourceSqlWindow(const QString& sql)
{
    TSqlWindowOpenerHook<TSourceSqlWindowOpener>::Open(QStringLiteral("source"), sql);
}
