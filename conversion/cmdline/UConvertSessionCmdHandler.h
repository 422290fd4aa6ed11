#pragma once

#include "core/UObject.h"

#include <functional>

class TConvertSessionExecutor;
class TConvertSessionObjectFactory;

// Runs one session file without a window: its session, an outputer that
// writes every line to the run log, and the session executor.
class TConvertSessionCmdHandler : public TObject {
    LVX_CLASS(TConvertSessionCmdHandler)
public:
    // Not owned.
    explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory& factory) : Factory(&factory) {}

    TConvertSessionObjectFactory* Factory;
    // Told of the executor while it runs (null again after), so that a
    // termination signal can stop it; the executor then lets the events
    // through now and then, where the signal arrives.
    std::function<void(TConvertSessionExecutor* running)> OnExecutor;

    // True when the run ended without an error and every item ended
    // "Success" (none failed, partly failed or skipped after a stop).
    bool Run(const QString& sessionFile, const QString& logFile);
};
