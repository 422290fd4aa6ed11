/*
 * Turns one session file into a finished run: the factory makes a session, an outputer and an
 * executor for it, the executor is given the other two, and its outcome is narrowed to a single
 * success flag.
 */
#include "conversion/UConvertSessionCmdHandler.h"

#include "conversion/UConvertSession.h"
#include "conversion/UConvertSessionExecutor.h"
#include "conversion/UConvertSessionObjectFactory.h"
#include "core/UOutputer.h"
#include "core/URttiUtil.h"

bool TConvertSessionCmdHandler::Run(const QString& sessionFile, const QString& logFile)
{
    // Freed in reverse: executor, outputer, session.
    std::unique_ptr<TTaskSession> session = Factory->NewSession(sessionFile);
    TRttiUtil::CheckedCast<TConvertSession>(session.get());
    std::unique_ptr<TOutputer> outputer = Factory->NewOutputer(sessionFile, logFile);
    std::unique_ptr<TSessionExecutor> executor = Factory->NewSessionExecutor(sessionFile);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    const bool ran = executor->Execute();
    // Another kind of executor has no item counts to compare, so the result of Execute alone
    // decides.
    auto* convertExecutor = dynamic_cast<TConvertSessionExecutor*>(executor.get());
    // An item skipped after a stop is neither failed nor succeeded.
    return ran && (!convertExecutor || convertExecutor->SucceededItems().size() == convertExecutor->ItemCount);
}
