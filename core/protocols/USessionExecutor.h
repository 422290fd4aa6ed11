#pragma once

#include "core/rtti/UObject.h"

class TOutputer;
class TTaskSession;

// Runs a session and reports to an outputer. Callers give it the session,
// then the outputer, then call Execute; a Stop button calls Stop while
// Execute runs.
class TSessionExecutor : public TObject {
    LVX_CLASS(TSessionExecutor)
public:
    // Neither is owned.
    TTaskSession* Session = nullptr;
    TOutputer* Outputer = nullptr;

    virtual void SetSession(TTaskSession* session) { Session = session; }
    // True when the session ran without an exception.
    virtual bool Execute() = 0;
    // Asks a running session to stop.
    virtual void Stop() = 0;

    void SetOutputer(TOutputer* outputer) { Outputer = outputer; }
};
