// The program entry: the process-wide services start here in their fixed
// order and stop in the reverse order.
#include "core/UApp.h"
#include "core/UDebugHelper.h"
#include "core/UExceptionHookApplication.h"
#include "core/ULog.h"
#include "database/UDBImportSettings.h"
#include "database/UDBReadSettings.h"
#include "database/db2/UDB2Classes.h"

#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SetProcessArguments(arguments);

    // The command-line mode never creates a widget, so it runs from cron
    // without a display.
    std::unique_ptr<QCoreApplication> application;
    if (arguments.isEmpty())
        application = std::make_unique<TExceptionHookApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);

    TLog::GetGlobalLogger();
    TDebugHelper::Initialize();
    TDBImportSettings::Initialize();
    TDBReadSettings::Initialize();
    RegisterDB2Classes();

    const int exitCode = 0;

    TDBImportSettings::Finalize();
    TDebugHelper::Finalize();
    TLog::Finalize();
    return exitCode;
}
