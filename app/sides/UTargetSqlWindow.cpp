/*
 * Keeps the opener in the hook template that the table data opener also uses, told apart by its
 * function type, and labels each request "target".
 */
#include "app/sides/UTargetSqlWindow.h"

#include "app/sides/USqlWindowOpener.h"

TTargetSqlWindowOpener SetTargetSqlWindowOpener(TTargetSqlWindowOpener opener)
{
    return TSqlWindowOpenerHook<TTargetSqlWindowOpener>::Set(std::move(opener));
}

void OpenTargetSqlWindow(const QString& sql, TTargetSqlWindowMode mode)
{
    TSqlWindowOpenerHook<TTargetSqlWindowOpener>::Open(QStringLiteral("target"), sql, mode);
}
