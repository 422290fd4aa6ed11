#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <memory>

class TConvertSessionObjectFactory;
class TLogAppender;
class TLogFileFallback;
class TLogger;

// The command-line run: reads the process's arguments as name=value pairs
// (names without regard to case, the first of a name counting, values
// trimmed), opens the run log on the "cmdline" logger and hands over to
// Process. Every argument is checked first: one whose name the program
// does not know is reported on standard error with the names it knows, and
// nothing runs. The run log is created readable by the user only; one that
// cannot be opened ends the run before anything runs. Without a run log,
// the lines it would get at error level go to standard error; so do the
// reason and every later line of a run log that could not take a line
// (a full disk, a file-size limit), and the run ends as failed.
class TCmdLineProcessor : public TObject {
    LVX_CLASS(TCmdLineProcessor)
public:
    TCmdLineProcessor();
    // Detaches and frees the run log.
    ~TCmdLineProcessor() override;
    TCmdLineProcessor(const TCmdLineProcessor&) = delete;
    TCmdLineProcessor& operator=(const TCmdLineProcessor&) = delete;

    // One entry per argument, in argument order.
    TStringList Params;
    // The logfile argument; empty writes no file.
    QString LogFile;
    // Not owned.
    TConvertSessionObjectFactory* Factory = nullptr;
    // The registry's "cmdline" logger; not owned.
    TLogger* Logger = nullptr;
    // The run log, or standard error at error level when there is none.
    std::unique_ptr<TLogAppender> LogAppender;

    void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) { Factory = factory; }

    // 1 when Process succeeded, else 0 (also without arguments, with an
    // unknown argument, and when Process raised: its message is logged). A
    // run log that cannot be opened raises its reason, before anything runs.
    int Execute();

    // The trimmed value of the first argument of that name; empty when none.
    QString ParamValue(const QString& name) const;
    // Whether every argument is name=value with a name among
    // KnownParamNames (without regard to case).
    bool AllParamsKnown() const;
    // The names of the arguments this run reads.
    virtual QStringList KnownParamNames() const;

protected:
    // True when everything asked for succeeded.
    virtual bool Process() { return false; }
    // The run log could not take a line: the rest goes to standard error,
    // and nothing more should run.
    bool LogFileFailed() const;

private:
    std::unique_ptr<TLogFileFallback> m_logFallback;

    // False when the process has no arguments or an unknown one.
    bool ParseParams();
    void OpenLogFile() const;
    void ReportUnknownParams() const;
};
