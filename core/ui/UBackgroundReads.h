#pragma once

#include <functional>

// The database reads a wizard page's action makes (a query's columns and
// first rows, a table's fields and sample rows) run as the SQL window runs
// its statement (TBackgroundRun): on a worker thread while the window stays
// painted and refuses the user's input, which is dropped, never replayed.
//
// The page's action opens a Scope; the read itself is marked with Run:
//
//     void TPage::ShowDataClicked() { TBackgroundReads::Scope reads; ...; options.AfterLoad(); ... }
//     void TOptions::AfterLoad() { TBackgroundReads::Run([&] { reader.Open(); TakeSample(reader); }); ... }
//
// Outside a scope (the command line, a copy's run, a test calling a model)
// and off the UI thread, Run runs the read where it is called. The read
// must not touch widgets, and nothing it uses may be touched by the UI
// thread meanwhile (painting and timers go on there).
class TBackgroundReads {
public:
    // The reads marked with Run go to the worker while one lives (nested
    // scopes count as one). UI thread only.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Runs the read, on the worker inside a scope; raises what it raised.
    static void Run(const std::function<void()>& read);
    // Whether Run would hand a read to the worker now.
    static bool GoesToWorker();
};
