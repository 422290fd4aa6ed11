#include "conversion/cmdline/UCmdLineProcessor.h"

#include "core/app/UApp.h"
#include "core/log/UFileLogAppender.h"
#include "core/log/ULog.h"
#include "core/log/ULogUtil.h"
#include "core/log/UStdErrLogAppender.h"
#include "platform/Exception.h"

#include <QFile>

TCmdLineProcessor::TCmdLineProcessor() = default;

TCmdLineProcessor::~TCmdLineProcessor()
{
    if (Logger && LogAppender)
        Logger->RemoveAppender(LogAppender.get());
}

int TCmdLineProcessor::Execute()
{
    if (!ParseParams())
        return TApp::RunFailed;
    try {
        const bool succeeded = Process();
        return succeeded && !LogFileFailed() ? TApp::RunSucceeded : TApp::RunFailed;
    } catch (const std::exception& e) {
        try {
            Logger->LogError(ExceptionMessage(e));
        } catch (const std::exception&) {
            // The line and the reason went to standard error.
            if (!LogFileFailed())
                throw;
        }
        return TApp::RunFailed;
    }
}

bool TCmdLineProcessor::LogFileFailed() const
{
    return m_logFallback && m_logFallback->Failed();
}

QString TCmdLineProcessor::ParamValue(const QString& name) const
{
    return Params.Values(name).trimmed();
}

QStringList TCmdLineProcessor::KnownParamNames() const
{
    return {QStringLiteral("logfile")};
}

bool TCmdLineProcessor::AllParamsKnown() const
{
    const QStringList known = KnownParamNames();
    for (int i = 0; i < Params.Count(); ++i) {
        if (!Params[i].contains(u'=') || !known.contains(Params.Names(i), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool TCmdLineProcessor::ParseParams()
{
    const QStringList arguments = ProcessArguments();
    if (arguments.isEmpty())
        return false;
    for (const QString& argument : arguments)
        Params.Add(argument);
    if (!AllParamsKnown()) {
        ReportUnknownParams();
        return false;
    }
    LogFile = ParamValue(QStringLiteral("logfile"));
    OpenLogFile();
    if (LogFile.isEmpty()) {
        LogAppender = std::make_unique<TStdErrLogAppender>();
        LogAppender->SetErrorLevel();
    } else {
        m_logFallback = std::make_unique<TLogFileFallback>(LogFile);
        LogAppender = std::make_unique<TFileLogAppender>(LogFile);
        LogAppender->SetInfoLevel();
    }
    Logger = TLog::GetLogger(QStringLiteral("cmdline"));
    Logger->AddAppender(LogAppender.get());
    return true;
}

// Nothing is written to the run log: a misspelt logfile argument would
// leave no run log to write to, and the run has not started. Values are
// never repeated: a stray word may be a password that lost its name.
void TCmdLineProcessor::ReportUnknownParams() const
{
    for (int i = 0; i < Params.Count(); ++i) {
        if (!Params[i].contains(u'='))
            TStdErrLogAppender::WriteLine(QStringLiteral("argument %1 is not a name=value pair.").arg(i + 1));
        else if (!KnownParamNames().contains(Params.Names(i), Qt::CaseInsensitive))
            TStdErrLogAppender::WriteLine(QStringLiteral("unknown argument name \"%1\".").arg(Params.Names(i)));
    }
    TStdErrLogAppender::WriteLine(QStringLiteral("Nothing was run. Arguments are name=value pairs named ") +
                                  KnownParamNames().join(QStringLiteral(", ")) + u'.');
}

// Every line opens the file anew; opening it once first tells a log that
// can never be written (missing folder, no right) before anything runs,
// and creates a new log readable by the user only: it names databases,
// users and tables.
void TCmdLineProcessor::OpenLogFile() const
{
    if (LogFile.isEmpty())
        return;
    QFile file(LogFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(LogFile, file.errorString()));
}
