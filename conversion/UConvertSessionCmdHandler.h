#pragma once

#include "core/UObject.h"

class TConvertSessionObjectFactory;

// Runs one session file without a window: its session, an outputer that
// writes every line to the run log, and the session executor.
class TConvertSessionCmdHandler : public TObject {
    LVX_CLASS(TConvertSessionCmdHandler)
public:
    // Not owned.
    explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory& factory) : Factory(&factory) {}

    TConvertSessionObjectFactory* Factory;

    // True when the run ended without an error and every item ended
    // "Success" (none failed, partly failed or skipped after a stop).
    bool Run(const QString& sessionFile, const QString& logFile);
};
