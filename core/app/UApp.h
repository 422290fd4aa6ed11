#pragma once

#include "core/log/UFileLogAppender.h"
#include "core/rtti/UObject.h"
#include "platform/Exception.h"

#include <QStringList>
#include <exception>
#include <memory>

class QObject;

// The process exit codes.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;

// The root of the application classes: the single application object, the
// choice between the command-line and the window mode, the hook for every
// exception that reaches the message loop, and the error log of a window run.
class TApp : public TObject {
    LVX_CLASS(TApp)
public:
    TApp();
    virtual ~TApp();
    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

    bool GuiMode = false;
    std::unique_ptr<TFileLogAppender> ErrorLogAppender;
    // The executable's file name without folder and without ".exe".
    QString AppName;

    // The file name without folder and with the first ".exe" (exact case) removed.
    static QString AppNameFromPath(const QString& filePath);
    // True when the process was started with at least one argument.
    static bool IsCommandLine();
    // The single application object; raises "TApp not create." before it exists.
    static TApp* Instance();
    static bool IsGuiMode();

    // What RunCommandLine reports. The run's own convention, the opposite
    // of the process exit code's.
    static constexpr int RunSucceeded = 1;
    static constexpr int RunFailed = 0;

    // Logs "Start <name>", then runs the command-line or the window mode.
    // Returns the process exit code: ExitFailure when the command-line run
    // failed (it raised, or reported RunFailed), else ExitSuccess, so a
    // scheduled run that fails never looks like success.
    virtual int Run();
    // RunSucceeded or RunFailed.
    virtual int RunCommandLine() { return RunFailed; }
    virtual void RunGui() = 0;
    virtual QString SystemInfo();
    // The operating system, its language and decimal separator: the lines
    // every application's SystemInfo begins with.
    static QString BaseSystemInfo();

    // Logs the message at error level, shows the exception report in window
    // mode, and empties the error collection (the error has been reported).
    virtual void HandleException(QObject* sender, const std::exception& e);

    void AttachErrorLog();
    void StartErrorLogging();
    void StopErrorLogging();

protected:
    // Starts the update notice of the window mode: the check is due at most
    // once a day and answers later, on the UI thread. The notice is a window,
    // so the application class that shows the windows starts it; here it
    // does nothing.
    virtual void StartUpdateNotice() {}
};

// The silent abort: ends what is running without a report of its own (the
// failure has been reported already).
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// The single application object; set and cleared by the product's
// application class.
extern TApp* AppInstance;

// For an event handler that catches its own error, so that none crosses the
// event loop: the application's handling (TApp::HandleException) when the
// application object exists, else an error box.
void ReportException(QObject* sender, const std::exception& e);

// The arguments the process was started with, without the program itself.
QStringList ProcessArguments();
// Set by the program entry (and by tests).
void SetProcessArguments(const QStringList& arguments);
