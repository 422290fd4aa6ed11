#include "core/ui/UBackgroundReads.h"

#include "core/ui/UBackgroundRun.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <exception>

namespace {

int ScopeDepth = 0;
// A read handed to the worker reads straight on there.
bool ReadUnderWay = false;
// Stop was asked in the present outermost scope.
bool StopAsked = false;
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
    if (--ScopeDepth == 0)
        StopAsked = false;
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
