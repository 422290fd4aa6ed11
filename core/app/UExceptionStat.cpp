/*
 * Collects error-level log lines in memory so that a run can tell at its end whether something
 * went wrong. The collection exists only between Start and Stop; outside that span HasErrors is
 * false and Clear does nothing.
 */
#include "core/app/UExceptionStat.h"

#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"

#include <memory>

namespace {
std::unique_ptr<TMemoryLogAppender>& Collection()
{
    static std::unique_ptr<TMemoryLogAppender> errors;
    return errors;
}
} // namespace

void TExceptionStat::Start()
{
    // A repeated Start keeps the errors collected so far and avoids a second registration.
    if (Collection())
        return;
    Collection() = std::make_unique<TMemoryLogAppender>();
    Collection()->SetErrorLevel();
    Collection()->MaxSize = 1024;
    TLog::GetGlobalLogger()->AddAppender(Collection().get());
}

void TExceptionStat::Stop()
{
    if (!Collection())
        return;
    // The logger holds a plain pointer, so it must let go before the appender is destroyed.
    TLog::GetGlobalLogger()->RemoveAppender(Collection().get());
    Collection().reset();
}

bool TExceptionStat::HasErrors()
{
    return Collection() && !Collection()->GetText().isEmpty();
}

void TExceptionStat::Clear()
{
    if (Collection())
        Collection()->Clear();
}

void TExceptionStat::ReportIfErrors(const QString& message)
{
    if (!HasErrors())
        return;
    // The collected text only decides whether to report; what is shown is the caller's message.
    ShowExceptionReport(message);
    Clear();
}
