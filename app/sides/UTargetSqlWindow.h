#pragma once

#include <QString>
#include <functional>

// Opens a target SQL window on a text: the hook the main window installs,
// through which the target pages show a table's rows or count (in the main
// window), or a modal one closed before it returns. Until one is installed
// the request is only logged. (The convert page's View shows the copied
// table in View Data, whose window shows itself before it reads.)
enum class TTargetSqlWindowMode { MainWindow, Modal };
using TTargetSqlWindowOpener = std::function<void(const QString& sql, TTargetSqlWindowMode mode)>;

// Installs the opener (none removes it) and returns the one it replaces.
TTargetSqlWindowOpener SetTargetSqlWindowOpener(TTargetSqlWindowOpener opener);
void OpenTargetSqlWindow(const QString& sql, TTargetSqlWindowMode mode);
