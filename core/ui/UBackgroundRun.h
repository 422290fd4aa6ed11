#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Refuses the user's input to every window of the program for its life:
// clicks, keys, the wheel, shortcuts, context menus and drops are dropped
// as they come, never kept to be delivered later. Painting, timers and the
// window system's own moves and resizes go on. The mouse shows the wait
// cursor meanwhile.
//
// Input still reaches:
// - a modal window opened meanwhile (a notice the program shows when an
//   answer comes): left unanswerable, its loop would never end;
// - the widgets admitted (the Stop button of the run, and those admitted
//   to every run: the main window's menus and tool bar, whose commands
//   that could start other work are off meanwhile), and the menus they
//   open.
class TInputRefusal : public QObject {
    Q_OBJECT
public:
    explicit TInputRefusal(QList<QPointer<QWidget>> admitted = {});
    ~TInputRefusal() override;
    TInputRefusal(const TInputRefusal&) = delete;
    TInputRefusal& operator=(const TInputRefusal&) = delete;

    // Lets the input that reached the program by now arrive, and drops it:
    // a click made just before the end must not take effect after it.
    void DropPending();

    // Whether an event is input of the user's.
    static bool IsUserInput(const QEvent& event);
    // Admits input to `widget` (and its children) during every refusal for
    // the widget's life: the main window's menu bar and tool bar.
    static void AdmitDuringRuns(QWidget* widget);

signals:
    // A click or a key press was refused (once per press, not its release).
    void Refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the event goes to a modal window opened after the refusal began.
    bool ForNewModalWindow(QObject* watched) const;
    // Whether the event goes to an admitted widget or a menu.
    bool ForAdmitted(QObject* watched, const QEvent& event) const;

    QPointer<QWidget> m_modalAtStart; // the modal window of before; not owned
    QList<QPointer<QWidget>> m_admitted;
};

// Whether a run is on the worker anywhere in the program, and word when
// that changes. A run may be using any connection of the program, so this
// is the one question every window asks before it lets a command reach a
// connection (a statement, a wizard, a logoff, closing a window that holds
// a query or a read): while the answer is yes, the command is refused.
class TWorkerRuns : public QObject {
    Q_OBJECT
public:
    // The program's one instance (UI thread only).
    static TWorkerRuns& Instance();
    // Whether a run is under way.
    static bool AnyRunning();
    // What the program says to one who asks meanwhile for what must wait:
    // how the run under way ends (by its window's Stop, when it has one).
    static QString RunningNotice();
    // The words for a run that has a Stop button, or for one that has none.
    static QString RunningNotice(bool stoppable);

signals:
    // A run began or ended (AnyRunning tells which).
    void RunningChanged();

private:
    friend class TBackgroundRun;
    TWorkerRuns() = default;
    // A run began (ended); stoppable: it has a Stop button.
    void Begin(bool stoppable);
    void End(bool stoppable);

    int m_runs = 0;
    int m_stoppable = 0;
};

// Runs one piece of work on a thread of its own while the thread that
// asked (the UI thread) waits in an event loop, so the program stays
// painted; the user's input is refused until the work has ended.
//
//   TBackgroundRun run;
//   run.Run([&] {
//       query.Open();                                  // on the worker
//       run.Post([&] { label->setText("opened"); });   // on the UI thread
//   });
//
// The work must not touch widgets: what it has to show it hands to Post.
// Whatever it uses must be left alone by the UI thread until Run returns
// (one ODBC handle is never used by two threads at a time). No exception
// leaves the worker: one that escapes the work ends it and is raised again
// by Run on the thread that called it, as it was (a database failure keeps
// its SQLSTATE and whether the transaction was lost).
class TBackgroundRun : public QObject {
    Q_OBJECT
public:
    TBackgroundRun() = default;

    // Input to these widgets passes during the run (not owned): the run's
    // Stop button, when it has one.
    QList<QPointer<QWidget>> Admitted;

    // Runs `work` and returns once it has ended and every function it
    // posted has run; raises what the work let escape. Not re-entrant:
    // one run at a time.
    void Run(const std::function<void()>& work);
    // From the work: `show` runs on the thread that called Run, in the
    // order posted, before Run returns. It must not raise.
    void Post(std::function<void()> show);

signals:
    // Input made during the run was refused (see TInputRefusal::Refused).
    void InputRefused();
};
