#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

class QSocketNotifier;

// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a call made
// from the event loop, where it is safe to do anything: the signal handler
// itself only writes the signal's number into a pipe, which a socket
// notifier watches. An unattended run wires the call to its executor's
// stop, so a killed run still rolls back, saves its rejected rows and logs
// "Stopped" with its counts.
//
//     TTerminationWatcher watcher([&](int) { executor.Terminate(); });
//     const auto events = [] { QCoreApplication::processEvents(); };
//     executor.SetProcessMessages(events, events);
//     executor.Execute();
//     return watcher.CaughtSignal() ? 1 : 0;
//
// The call comes only while the event loop runs (between two records, and
// before an item writes anything, when the executor lets pending events
// through). The first signal is handed
// on; the signals then take their earlier dispositions back, so a second
// one ends a process that does not stop. One watcher at a time; the
// earlier dispositions also come back when it is freed.
class TTerminationWatcher {
public:
    using THandler = std::function<void(int signalNumber)>;

    // Raises when another watcher exists or the pipe cannot be made.
    explicit TTerminationWatcher(THandler handler);
    ~TTerminationWatcher();
    TTerminationWatcher(const TTerminationWatcher&) = delete;
    TTerminationWatcher& operator=(const TTerminationWatcher&) = delete;

    // The first signal handed on; 0 while none was.
    int CaughtSignal() const { return m_caught; }

    static const std::vector<int>& WatchedSignals();

private:
    void Deliver();
    void RestoreDispositions();

    THandler m_handler;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<struct sigaction> m_previous;
    bool m_installed = false;
    int m_caught = 0;
};
