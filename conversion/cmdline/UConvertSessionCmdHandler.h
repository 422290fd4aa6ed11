#pragma once

#include "core/rtti/UObject.h"

#include <QStringList>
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
    // Without a log file, the lines the run printed are kept (the last
    // MaxUnloggedLines of them).
    bool Run(const QString& sessionFile, const QString& logFile);

    // The lines of the last run without a log file, oldest first; when
    // more were printed, the first says how many earlier ones were dropped.
    QStringList UnloggedLines() const;
    static constexpr int MaxUnloggedLines = 200;

private:
    QStringList m_lines;
    int m_dropped = 0;
};
