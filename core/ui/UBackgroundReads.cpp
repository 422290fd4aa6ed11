#include "core/ui/UBackgroundReads.h"

#include "core/ui/UBackgroundRun.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>

#include <exception>

namespace {

int ScopeDepth = 0;
// A read handed to the worker reads straight on there.
bool Reading = false;

} // namespace

TBackgroundReads::Scope::Scope()
{
    ++ScopeDepth;
}

TBackgroundReads::Scope::~Scope()
{
    --ScopeDepth;
}

bool TBackgroundReads::GoesToWorker()
{
    // Windows, and so input to refuse, exist only in a widget application.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return ScopeDepth > 0 && !Reading && app && QThread::currentThread() == app->thread();
}

void TBackgroundReads::Run(const std::function<void()>& read)
{
    if (!GoesToWorker()) {
        read();
        return;
    }
    Reading = true;
    const auto done = qScopeGuard([] { Reading = false; });
    std::exception_ptr failure;
    TBackgroundRun run;
    run.Run([&] {
        try {
            read();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The read's own exception, its kind and database state kept.
    if (failure)
        std::rethrow_exception(failure);
}
