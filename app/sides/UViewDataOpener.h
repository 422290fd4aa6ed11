#pragma once

#include <QString>
#include <functional>

class TDBObjectFactory;

// Shows the rows a select gives on one side in a table data window: the
// hook the object trees install, through which the item map's "Source
// Item" and "Rows" buttons show a table's data. Until one is installed the
// request is only logged.
using TViewDataOpener = std::function<void(const QString& sql, TDBObjectFactory& side)>;

// Installs the opener (none removes it) and returns the one it replaces.
TViewDataOpener SetViewDataOpener(TViewDataOpener opener);
void OpenViewData(TDBObjectFactory& side, const QString& sql);
