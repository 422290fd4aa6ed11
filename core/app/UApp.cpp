/*
 * Runs the application in one of two modes, chosen by whether process arguments were stored
 * beforehand. Run turns a command-line result or exception into an exit code; in window mode it
 * brackets the GUI with error logging. During that bracket a file appender and the error
 * collection both listen on the global logger. Errors caught in event handlers come in through
 * ReportException and end in HandleException, which logs, reports and then clears the collection.
 */
#include "core/app/UApp.h"

#include "core/app/UExceptionStat.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/log/UStdErrLogAppender.h"
#include "core/system/USystemUtil.h"
#include "core/system/UVersionUtil.h"
#include "platform/Exception.h"

#include <QFileInfo>

TApp* AppInstance = nullptr;

void ReportException(QObject* sender, const std::exception& e)
{
    if (AppInstance)
        AppInstance->HandleException(sender, e);
    else
        Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
}

namespace {
QStringList& Arguments()
{
    static QStringList arguments;
    return arguments;
}
} // namespace

QStringList ProcessArguments()
{
    return Arguments();
}

void SetProcessArguments(const QStringList& arguments)
{
    Arguments() = arguments;
}

TApp::TApp() : AppName(AppNameFromPath(ApplicationFilePath())) {}

QString TApp::AppNameFromPath(const QString& filePath)
{
    QString name = QFileInfo(filePath).fileName();
    const qsizetype exe = name.indexOf(QStringLiteral(".exe"));
    // Removes four characters wherever the match lies: "Tool.exe" gives "Tool", "Tool.exe.bak"
    // gives "Tool.bak", and "Tool.EXE" stays whole.
    if (exe >= 0)
        name.remove(exe, 4);
    return name;
}

TApp::~TApp() = default;

bool TApp::IsCommandLine()
{
    return !ProcessArguments().isEmpty();
}

TApp* TApp::Instance()
{
    if (!AppInstance)
        throw Exception(QStringLiteral("TApp not create."));
    return AppInstance;
}

bool TApp::IsGuiMode()
{
    return AppInstance && AppInstance->GuiMode;
}

int TApp::Run()
{
    LogDebug(QStringLiteral("Start ") + AppName);
    if (IsCommandLine()) {
        try {
            // The two conventions are opposite: RunFailed is 0, which as an exit code would mean
            // success, so the result is translated and not returned directly.
            return RunCommandLine() == RunFailed ? ExitFailure : ExitSuccess;
        } catch (const std::exception& e) {
            const QString message = ExceptionMessage(e);
            LogDebug(message);
            TStdErrLogAppender::WriteLine(message);
            return ExitFailure;
        }
    }
    StartUpdateNotice();
    GuiMode = true;
    StartErrorLogging();
    // A destructor does the stopping, so the appenders are also detached when RunGui raises.
    struct StopOnExit {
        TApp* app;
        ~StopOnExit() { app->StopErrorLogging(); }
    } stop{this};
    RunGui();
    return ExitSuccess;
}

QString TApp::SystemInfo()
{
    return BaseSystemInfo();
}

QString TApp::BaseSystemInfo()
{
    return GetOSVersionText() + QStringLiteral("\r\nSystem Language: ") + GetSystemLanguageName() +
           QStringLiteral("\r\nSystem Decimal Separator: ") + GetSystemDecimalSeparator();
}

void TApp::HandleException(QObject* sender, const std::exception& e)
{
    const QString message = ExceptionMessage(e);
    LogError(message);
    if (GuiMode)
        ShowExceptionReport(message);
    // The error just logged may sit in the collection too; left there, it would make a later
    // ReportIfErrors report it a second time.
    TExceptionStat::Clear();
}

void TApp::AttachErrorLog()
{
    ErrorLogAppender = std::make_unique<TFileLogAppender>(GetExceptionLogPath(AppName));
    ErrorLogAppender->SetErrorLevel();
    // The logger gets a plain pointer while ownership stays with ErrorLogAppender, so the appender
    // must be removed from the logger before it is destroyed.
    TLog::GetGlobalLogger()->AddAppender(ErrorLogAppender.get());
}

void TApp::StartErrorLogging()
{
    AttachErrorLog();
    TExceptionStat::Start();
}

void TApp::StopErrorLogging()
{
    if (ErrorLogAppender) {
        TLog::GetGlobalLogger()->RemoveAppender(ErrorLogAppender.get());
        ErrorLogAppender.reset();
    }
    TExceptionStat::Stop();
}
