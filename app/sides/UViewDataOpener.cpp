/*
 * Goes through the same hook template as the SQL windows; the side is passed after the text, the
 * reverse of OpenViewData's own order.
 */
#include "app/sides/UViewDataOpener.h"

#include "app/sides/USqlWindowOpener.h"

TViewDataOpener SetViewDataOpener(TViewDataOpener opener)
{
    return TSqlWindowOpenerHook<TViewDataOpener>::Set(std::move(opener));
}

void OpenViewData(TDBObjectFactory& side, const QString& sql)
{
    TSqlWindowOpenerHook<TViewDataOpener>::Open(QStringLiteral("table data"), sql, side);
}
