#pragma once

// What a person does while a statement or a read runs on the worker, and
// what the window system (not the program's own controls) does to a window.
//
//     DuringWorkerRun meanwhile([&] { QTest::mouseClick(form->btnLogoff, Qt::LeftButton); });
//     form->actOpenQuerySession->trigger(); // its read runs on the worker
//     EXPECT_TRUE(meanwhile.Done());

#include "core/ui/UBackgroundRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

// Does `act` once, from the event loop that waits for a run on the worker
// while the run is under way: the first run that lasts until the loop turns
// (a run that ends first is let go, and the next one is waited for).
class DuringWorkerRun : public QObject {
public:
    explicit DuringWorkerRun(std::function<void()> act) : m_act(std::move(act))
    {
        connect(&TWorkerRuns::Instance(), &TWorkerRuns::RunningChanged, this, [this] {
            if (!m_done && TWorkerRuns::AnyRunning())
                QTimer::singleShot(0, this, [this] {
                    if (m_done || !TWorkerRuns::AnyRunning())
                        return;
                    m_done = true;
                    m_act();
                });
        });
    }
    bool Done() const { return m_done; }

private:
    std::function<void()> m_act;
    bool m_done = false;
};

// The window's close box as the window system clicks it: a close event to
// the window's native window, which hands it to the widget's close
// handling as a spontaneous close (not the program's own close()). True
// when the window accepted it and closed.
inline bool CloseBox(QWidget& window)
{
    QWindow* native = window.windowHandle();
    if (!native)
        return false;
    QCloseEvent event;
    QCoreApplication::sendEvent(native, &event);
    return event.isAccepted();
}
