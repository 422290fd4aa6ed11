#pragma once

// The built program run as cron runs it: no display, no language settings,
// a sparse environment. The tests that use it define LVX_PROGRAM.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace program_test {

struct TRun {
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

// A short PATH and the data sources only: no HOME, as `env -i` with
// those set.
inline QProcessEnvironment BareEnvironment()
{
    QProcessEnvironment environment;
    const QProcessEnvironment ours = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    for (const char* name : {"ODBCINI", "ODBCSYSINI"})
        environment.insert(QString::fromLatin1(name), ours.value(QString::fromLatin1(name)));
    return environment;
}

// HOME, a short PATH and the data sources only, with the extra variables.
inline QProcessEnvironment CronEnvironment(const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcessEnvironment environment = BareEnvironment();
    environment.insert(QStringLiteral("HOME"), QProcessEnvironment::systemEnvironment().value(QStringLiteral("HOME")));
    environment.insert(extra);
    return environment;
}

// What cron itself passes: HOME and a short PATH, no data sources. A
// script of the batch dialog brings its own.
inline QProcessEnvironment BareCronEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QProcessEnvironment::systemEnvironment().value(QStringLiteral("HOME")));
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return environment;
}

// Starts the program in that environment and folder, without waiting for it.
inline void StartIn(QProcess& program, const QString& programPath, const QStringList& arguments, const QString& folder,
                    const QProcessEnvironment& extra = QProcessEnvironment())
{
    program.setProcessEnvironment(CronEnvironment(extra));
    program.setWorkingDirectory(folder);
    program.start(programPath, arguments);
}

// Waits for the started program's end (two minutes at most; ExitCode -1
// when it did not end normally, as when a signal ended it).
inline TRun WaitFor(QProcess& program)
{
    TRun run;
    if (!program.waitForFinished(120000))
        return run;
    run.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.Output = program.readAllStandardOutput();
    run.Errors = program.readAllStandardError();
    return run;
}

// Runs it to its end in exactly this environment (none of ours added).
inline TRun StartInEnvironment(const QString& programPath, const QStringList& arguments, const QString& folder,
                               const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(programPath, arguments);
    return WaitFor(program);
}

// Runs it to its end.
inline TRun Start(const QString& programPath, const QStringList& arguments, const QString& folder,
                  const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcess program;
    StartIn(program, programPath, arguments, folder, extra);
    return WaitFor(program);
}

// Runs it as Start does, with a file-size limit of `bytes` set in the child
// alone (as "ulimit -f" in a service's or cron's shell does) and the
// signal of a write past it at its default, which ends a process that
// does not handle it.
inline TRun StartUnderFileSizeLimit(const QString& programPath, const QStringList& arguments, const QString& folder,
                                    rlim_t bytes)
{
    QProcess program;
    program.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    StartIn(program, programPath, arguments, folder);
    return WaitFor(program);
}

// Standard error's lines.
inline QStringList ErrorLines(const TRun& run)
{
    return QString::fromUtf8(run.Errors).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace program_test
