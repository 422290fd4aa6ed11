#pragma once

#include "core/UObject.h"
#include "core/UStringList.h"

#include <memory>

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogger;

// The command-line run: reads the process's arguments as name=value pairs
// (names without regard to case, the first of a name counting, values
// trimmed), opens the run log on the "cmdline" logger and hands over to
// Process. The run log is created readable by the user only; one that
// cannot be opened ends the run before anything runs.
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
    std::unique_ptr<TFileLogAppender> LogAppender;

    void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) { Factory = factory; }

    // 1 when Process succeeded, else 0 (also without arguments, and when
    // Process raised: its message is logged). A run log that cannot be
    // opened raises its reason, before anything runs.
    int Execute();

    // The trimmed value of the first argument of that name; empty when none.
    QString ParamValue(const QString& name) const;

protected:
    // True when everything asked for succeeded.
    virtual bool Process() { return false; }

private:
    // False when the process has no arguments.
    bool ParseParams();
    void OpenLogFile() const;
};
