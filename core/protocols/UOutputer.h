#pragma once

#include "core/rtti/UObject.h"

#include <functional>

// Where a run reports its lines: the window's progress page, the run log of
// the command-line mode. Every printed line also goes to the log file when
// one is set.
class TOutputer : public TObject {
    LVX_CLASS(TOutputer)
public:
    // Empty means no log file.
    QString LogFile;
    // Also given every printed line, when set: a command-line run without a
    // log file keeps a session's lines to show them should it fail.
    std::function<void(const QString&)> OnPrint;

    // Attaches the outputer to what it reports on (the run's status).
    virtual void Bind(TObject* target) = 0;
    // A run begins.
    virtual void Start() {}
    // Appends "[" + time stamp + "] " + text to the log file when one is
    // set, and hands the text to OnPrint.
    virtual void Print(const QString& text);
    // Print of a line that says what failed: in the log file it is tagged
    // as the run log's other error lines are ("[error]" and a TAB), so a
    // reader finds it by that tag; everywhere else it reads as printed.
    void PrintError(const QString& text);

    void SetLogFile(const QString& fileName) { LogFile = fileName; }
    // The log file could not take a line and its fallback took over (see
    // TLogFileFallback): its lines go to standard error, and the run ends.
    bool LogFileFailed() const;

private:
    // Put before the text of the log file's line being printed.
    QString m_logTag;
};
