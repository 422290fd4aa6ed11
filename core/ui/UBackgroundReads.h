#pragma once

#include <functional>

class QWidget;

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
//
// The window whose reads these are may give them a Stop button, which takes
// clicks during a read: Stop ends the read under way (the window asks the
// driver to end its statement) and the action's further reads do not start.
// The action then ends as a failed one would, and says nothing of its own:
// the user asked for it (see Stopped).
class TBackgroundReads {
public:
    // The reads marked with Run go to the worker while one lives (nested
    // scopes count as one). A Stop counts for the outermost scope's life.
    // UI thread only.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Runs the read, on the worker inside a scope; raises what it raised,
    // and, once Stop was asked in the scope, "Stopped." in its place.
    static void Run(const std::function<void()>& read);
    // Runs a user's action with its reads in a scope of their own: what the
    // action raises after the user's Stop is no failure and ends here;
    // anything else it raises passes on.
    static void RunAction(const std::function<void()>& action);
    // Whether Run would hand a read to the worker now.
    static bool GoesToWorker();
    // Whether a read is on the worker now.
    static bool Reading();

    // The Stop button of the reads (not owned); it takes clicks during a
    // read while its window is shown. None: the reads cannot be stopped.
    static void SetStopButton(QWidget* button);
    // From the Stop button: the scope's reads end (the caller ends the
    // statement under way) and no further one starts.
    static void Stop();
    // Whether Stop was asked in the present scope: what the scope's action
    // raises then is no failure to report.
    static bool Stopped();
    // Runs the step when the outermost scope ends (at once outside a scope):
    // what a Stop set to keep the action's further statements from starting
    // is undone once that action is over, so the next one reads again.
    static void AtScopeEnd(std::function<void()> step);
};
