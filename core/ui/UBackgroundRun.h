#pragma once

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
// A modal window opened meanwhile (a notice the program shows when an
// answer comes) takes input: left unanswerable, its loop would never end.
class TInputRefusal : public QObject {
    Q_OBJECT
public:
    TInputRefusal();
    ~TInputRefusal() override;
    TInputRefusal(const TInputRefusal&) = delete;
    TInputRefusal& operator=(const TInputRefusal&) = delete;

    // Lets the input that reached the program by now arrive, and drops it:
    // a click made just before the end must not take effect after it.
    void DropPending();

    // Whether an event is input of the user's.
    static bool IsUserInput(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the event goes to a modal window opened after the refusal began.
    bool ForNewModalWindow(QObject* watched) const;

    QPointer<QWidget> m_modalAtStart; // the modal window of before; not owned
};

// Runs one piece of work on a thread of its own while the thread that
// asked (the UI thread) waits in an event loop, so the program stays
// painted; the user's input is refused until the work has ended.
//
//   TBackgroundRun run;
//   const QString escaped = run.Run([&] {
//       query.Open();                                  // on the worker
//       run.Post([&] { label->setText("opened"); });   // on the UI thread
//   });
//
// The work must not touch widgets: what it has to show it hands to Post.
// Whatever it uses must be left alone by the UI thread until Run returns
// (one ODBC handle is never used by two threads at a time). No exception
// leaves the worker: one that escapes the work ends it and comes back as
// Run's result, a text.
class TBackgroundRun : public QObject {
    Q_OBJECT
public:
    TBackgroundRun() = default;

    // Runs `work` and returns once it has ended and every function it
    // posted has run: the message of an exception the work let escape, or
    // a null text. Not re-entrant: one run at a time.
    QString Run(const std::function<void()>& work);
    // From the work: `show` runs on the thread that called Run, in the
    // order posted, before Run returns. It must not raise.
    void Post(std::function<void()> show);
};
