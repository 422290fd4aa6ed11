#include "conversion/cmdline/UConvertSessionCmdHandler.h"

#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/protocols/UOutputer.h"
#include "core/rtti/URttiUtil.h"

#include <QCoreApplication>
#include <QScopeGuard>

bool TConvertSessionCmdHandler::Run(const QString& sessionFile, const QString& logFile)
{
    // Freed in reverse: executor, outputer, session.
    std::unique_ptr<TTaskSession> session = Factory->NewSession(sessionFile);
    TRttiUtil::CheckedCast<TConvertSession>(session.get());
    std::unique_ptr<TOutputer> outputer = Factory->NewOutputer(sessionFile, logFile);
    m_lines.clear();
    m_dropped = 0;
    if (logFile.isEmpty()) {
        // A run that rejects many rows prints a line for each: what stays is
        // its end, where the failure and the counts stand.
        outputer->OnPrint = [this](const QString& line) {
            m_lines << line;
            if (m_lines.size() > MaxUnloggedLines) {
                m_lines.removeFirst();
                ++m_dropped;
            }
        };
    }
    std::unique_ptr<TSessionExecutor> executor = Factory->NewSessionExecutor(sessionFile);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    auto* convertExecutor = dynamic_cast<TConvertSessionExecutor*>(executor.get());
    if (OnExecutor && convertExecutor) {
        // Every 64th record: a signal waits that long at most, and the copy
        // does not pay for looking after every row. Before an item writes
        // anything, a signal that came meanwhile is heard at once.
        convertExecutor->SetProcessMessages(
            [records = 0]() mutable {
                if (++records % 64 == 0)
                    QCoreApplication::processEvents();
            },
            [] { QCoreApplication::processEvents(); });
        OnExecutor(convertExecutor);
    }
    const auto notRunning = qScopeGuard([&] {
        if (OnExecutor && convertExecutor)
            OnExecutor(nullptr);
    });
    const bool ran = executor->Execute();
    // An item skipped after a stop is neither failed nor succeeded.
    return ran && (!convertExecutor || convertExecutor->SucceededItems().size() == convertExecutor->ItemCount);
}

QStringList TConvertSessionCmdHandler::UnloggedLines() const
{
    if (m_dropped == 0)
        return m_lines;
    return QStringList{QStringLiteral("(%1 earlier lines not shown)").arg(m_dropped)} + m_lines;
}
