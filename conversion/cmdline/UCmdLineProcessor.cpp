#include "conversion/cmdline/UCmdLineProcessor.h"

#include "core/UApp.h"
#include "core/UFileLogAppender.h"
#include "core/ULog.h"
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
        return Process() ? TApp::RunSucceeded : TApp::RunFailed;
    } catch (const std::exception& e) {
        Logger->LogError(ExceptionMessage(e));
        return TApp::RunFailed;
    }
}

QString TCmdLineProcessor::ParamValue(const QString& name) const
{
    return Params.Values(name).trimmed();
}

bool TCmdLineProcessor::ParseParams()
{
    const QStringList arguments = ProcessArguments();
    if (arguments.isEmpty())
        return false;
    for (const QString& argument : arguments)
        Params.Add(argument);
    LogFile = ParamValue(QStringLiteral("logfile"));
    OpenLogFile();
    LogAppender = std::make_unique<TFileLogAppender>(LogFile);
    LogAppender->SetInfoLevel();
    Logger = TLog::GetLogger(QStringLiteral("cmdline"));
    Logger->AddAppender(LogAppender.get());
    return true;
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
