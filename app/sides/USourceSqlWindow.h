#pragma once

#include <QString>
#include <functional>

// Opens a source SQL window that runs the text: the hook the main window
// installs, through which the source pages show a table's data or run a
// typed query. Until one is installed the request is only logged.
using TSourceSqlWindowOpener = std::function<void(const QString& sql)>;

// Installs the opener (none removes it) and returns the one it replaces.
TSourceSqlWindowOpener SetSourceSqlWindowOpener(TSourceSqlWindowOpener opener);
void OpenSourceSqlWindow(const QString& sql);
