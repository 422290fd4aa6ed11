#pragma once

#include "core/UObject.h"

// Where a run reports its lines: the window's progress page, the run log of
// the command-line mode. Every printed line also goes to the log file when
// one is set.
class TOutputer : public TObject {
    LVX_CLASS(TOutputer)
public:
    // Empty means no log file.
    QString LogFile;

    // Attaches the outputer to what it reports on (the run's status).
    virtual void Bind(TObject* target) = 0;
    // A run begins.
    virtual void Start() {}
    // Appends "[" + time stamp + "] " + text to the log file when one is set.
    virtual void Print(const QString& text);

    void SetLogFile(const QString& fileName) { LogFile = fileName; }
};
