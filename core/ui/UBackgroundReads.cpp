#include "core/ui/UBackgroundReads.h"

#include "core/ui/UBackgroundRun.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <utility>
#include <vector>

namespace {

int ScopeDepth = 0;
// A read handed to the worker reads straight on there.
bool ReadUnderWay = false;
// Stop was asked in the present outermost scope.
bool StopAsked = false;
// Run when the outermost scope ends.
std::vector<std::function<void()>>& ScopeEndSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}
QPointer<QWidget>& StopButton()
{
    static QPointer<QWidget> button;
    return button;
}

void RaiseStopped()
{
    throw Exception(QStringLiteral("Stopped."));
}

} // namespace

TBackgroundReads::Scope::Scope()
{
    if (ScopeDepth++ == 0)
        StopAsked = false;
}

TBackgroundReads::Scope::~Scope()
{
    if (--ScopeDepth > 0)
        return;
    StopAsked = false;
    for (const std::function<void()>& step : std::exchange(ScopeEndSteps(), {}))
        step();
}

bool TBackgroundReads::GoesToWorker()
{
    // Windows, and so input to refuse, exist only in a widget application.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return ScopeDepth > 0 && !ReadUnderWay && app && QThread::currentThread() == app->thread();
}

bool TBackgroundReads::Reading()
{
    return ReadUnderWay;
}

void TBackgroundReads::SetStopButton(QWidget* button)
{
    StopButton() = button;
}

void TBackgroundReads::Stop()
{
    if (ScopeDepth > 0)
        StopAsked = true;
}

bool TBackgroundReads::Stopped()
{
    return StopAsked;
}

void TBackgroundReads::AtScopeEnd(std::function<void()> step)
{
    if (ScopeDepth > 0)
        ScopeEndSteps().push_back(std::move(step));
    else
        step();
}

void TBackgroundReads::Run(const std::function<void()>& read)
{
    if (!GoesToWorker()) {
        read();
        return;
    }
    if (StopAsked)
        RaiseStopped();
    ReadUnderWay = true;
    const auto done = qScopeGuard([] { ReadUnderWay = false; });
    std::exception_ptr failure;
    TBackgroundRun run;
    // A window not shown (a session read before its wizard shows) has no Stop to offer.
    if (QWidget* stop = StopButton(); stop && stop->window()->isVisible())
        run.Admitted = {stop};
    run.Run([&] {
        try {
            read();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // A stopped read raises what the driver says of its end, or nothing.
    if (StopAsked)
        RaiseStopped();
    // The read's own exception, its kind and database state kept.
    if (failure)
        std::rethrow_exception(failure);
}

void TBackgroundReads::RunAction(const std::function<void()>& action)
{
    const Scope reads;
    try {
        action();
    } catch (...) {
        if (!Stopped())
            throw;
    }
}
