/*
 * Drives the command-line processor from its arguments to its exit value and checks which sessions
 * ran and what was logged. Run sets the process arguments and executes a processor, which takes
 * its sessions and executors from TRunFactory; the factory notes the file names and hands out fake
 * executors with queued results. Results, Signal and PrintedLines are therefore set before a run,
 * and Ran is read after it. The process arguments and SessionObjectFactory are global, so the
 * fixture resets both at its end. Runs in one test share run.log, so a test that compares the
 * lines of several runs removes it in between.
 */
#include "conversion/cmdline/UDBConvertCmdLineProcessor.h"
#include "conversion/session/UConvertSession.h"
#include "core/app/UApp.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/protocols/UOutputer.h"
#include "core/protocols/USessionExecutor.h"

#include "TestUtil.h"
#include "WizardTestKit.h"

#include <QFile>
#include <csignal>
#include <deque>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// Runs a session by printing the lines asked for and telling whether it
// succeeded, as queued; one sent a termination signal at its very end
// succeeds all the same.
class TFakeExecutor : public TSessionExecutor {
    LVX_CLASS(TFakeExecutor)
public:
    TFakeExecutor(bool result, bool signalled, int lines) : m_result(result), m_signalled(signalled), m_lines(lines) {}
    bool Execute() override
    {
        // Lines are numbered from 1, so the text of a line tells which ones were kept when an
        // output is cut short.
        for (int i = 1; i <= m_lines; ++i)
            Outputer->Print(QStringLiteral("line %1").arg(i));
        // raise returns after the handler has run, so the signal is already noted when the result
        // is returned. The default action of SIGTERM would end the test program, so a handler has
        // to be in place by then.
        if (m_signalled)
            std::raise(SIGTERM);
        return m_result;
    }
    // Execute ends by itself, so there is nothing to stop.
    void Stop() override {}

private:
    bool m_result;
    bool m_signalled;
    int m_lines;
};

// The product's factory with the sessions it runs recorded.
class TRunFactory : public TTestWizardFactory {
    LVX_CLASS(TRunFactory)
public:
    // File names without their folder, in the order in which the sessions were asked for. A name
    // is noted before its executor runs, so a session that fails is listed too.
    QStringList Ran;
    // One result for each executor, taken from the front. Once the queue is empty, executors
    // succeed.
    std::deque<bool> Results;
    // Meant for the next executor alone, whereas PrintedLines goes to each one made.
    bool Signal = false;
    int PrintedLines = 0;

    std::unique_ptr<TTaskSession> NewSession(const QString& fileName) override
    {
        Ran << QFileInfo(fileName).fileName();
        // The session is of the same type whatever the file says, so the test files need no
        // ConvertType line.
        return NewConvertSession(TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableToTable")));
    }
    std::unique_ptr<TSessionExecutor> NewSessionExecutor(const QString&) override
    {
        bool result = true;
        if (!Results.empty()) {
            result = Results.front();
            Results.pop_front();
        }
        // exchange passes the flag on and clears it in one step; otherwise each later session of a
        // workspace would raise the signal as well.
        return std::make_unique<TFakeExecutor>(result, std::exchange(Signal, false), PrintedLines);
    }
};

class CmdLineProcessorTest : public ::testing::Test {
protected:
    CmdLineProcessorTest()
    {
        factory.Initialize();
        SessionObjectFactory = &factory;
    }
    ~CmdLineProcessorTest() override
    {
        // The global points at a member of this fixture, so it is cleared here, before the members
        // are destroyed. The arguments go as well, or a later test in the same process would see
        // them.
        SessionObjectFactory = nullptr;
        SetProcessArguments({});
    }

    // A session file by default, as far as its section goes.
    QString File(const QString& name, const QByteArray& bytes = "[Load]\r\n")
    {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    // Runs with the arguments and a run log in the test's folder.
    int Run(QStringList arguments)
    {
        // Added last: as the first of equal names counts, a logfile among the given arguments
        // would win over this one.
        arguments << QStringLiteral("logfile=") + RunLog();
        SetProcessArguments(arguments);
        // A fresh processor for each run, so that no parameter or logger carries over from the one
        // before.
        TDBConvertCmdLineProcessor processor;
        processor.SetSessionObjectFactory(&factory);
        return processor.Execute();
    }
    QString RunLog() const { return dir.File(QStringLiteral("run.log")); }
    // The run log's lines without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        // The log ends with a line break, so the split leaves an empty last piece, which is
        // dropped. Of the others the part after the first "] " stays; the level is followed by a
        // tab and not a space, so "[info]\ttext" comes through whole.
        for (const QString& line : QString::fromUtf8(ReadFileBytes(RunLog())).split(QStringLiteral("\r\n"))) {
            if (!line.isEmpty())
                lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        }
        return lines;
    }

    TestDir dir;
    TRunFactory factory;
};

// A record as LogLines returns it: the level in brackets, a tab, the text. Error does the same for
// the error level.
QString Info(const QString& text)
{
    return QStringLiteral("[info]\t") + text;
}

QString Error(const QString& text)
{
    return QStringLiteral("[error]\t") + text;
}

TEST_F(CmdLineProcessorTest, ArgumentsAreNameValuePairsFoundWithoutCaseTheFirstCountingTrimmed)
{
    // The stray word has no equals sign but still counts, which makes four parameters. SESSION and
    // session are one name, so the first value is found, trimmed at its ends with the inner space
    // kept. sql=x=y is split at its first equals sign, which leaves x=y as the value.
    SetProcessArguments({QStringLiteral("stray"), QStringLiteral("SESSION=  /jobs/a b.uld "),
                         QStringLiteral("session=/jobs/other.uld"), QStringLiteral("sql=x=y")});
    TDBConvertCmdLineProcessor processor;
    processor.SetSessionObjectFactory(&factory);
    processor.Execute();
    EXPECT_EQ(processor.Params.Count(), 4);
    EXPECT_EQ(processor.ParamValue(QStringLiteral("Session")), QStringLiteral("/jobs/a b.uld"));
    EXPECT_EQ(processor.ParamValue(QStringLiteral("sql")), QStringLiteral("x=y"));
    EXPECT_EQ(processor.ParamValue(QStringLiteral("logfile")), QString());
    EXPECT_EQ(processor.LogFile, QString());

    SetProcessArguments({});
    // Without arguments Execute returns 0 and sets up no logger, whereas a run given nothing but a
    // logfile returns 1, as the case "nothing to run" below shows.
    TDBConvertCmdLineProcessor idle;
    EXPECT_EQ(idle.Execute(), 0);
    EXPECT_EQ(idle.Logger, nullptr);
}

TEST_F(CmdLineProcessorTest, TheRunLogIsTheUsersOnlyAndOneThatCannotBeOpenedStopsTheRunBeforeItStarts)
{
    const QString session = File(QStringLiteral("copy.uld"));
    // The exit value is 1 for a run that succeeded and 0 for one that failed, the reverse of a
    // shell's exit status.
    EXPECT_EQ(Run({QStringLiteral("session=") + session}), 1);
    // The owner's bits are left out of the mask, so only access for group and others is judged.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(RunLog()) & others, QFile::Permissions());
    EXPECT_EQ(factory.Ran, QStringList{QStringLiteral("copy.uld")});

    // The folder "no" was not created, so opening a log in it has to fail.
    SetProcessArguments({QStringLiteral("session=") + session, QStringLiteral("logfile=") + dir.File("no/run.log")});
    TDBConvertCmdLineProcessor processor;
    processor.SetSessionObjectFactory(&factory);
    EXPECT_EQ(ErrorOf([&] { processor.Execute(); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(dir.File("no/run.log")));
    // Still the one session of the first run: the log is opened before a session is asked for.
    EXPECT_EQ(factory.Ran.size(), 1);
}

TEST_F(CmdLineProcessorTest, WorkspaceLinesEndAtLineFeedsAreKeptAsTheyStandAndBlankOnesAreLeftOut)
{
    // A carriage return belongs to the line ending only right before a line feed; within a line it
    // stays, as in a\rb.uld. The last line needs no ending, and a line is dropped only when it
    // holds nothing but blanks, so the spaces around " a.uld " survive.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a.uld\r\nb.uld\r\n", {"a.uld", "b.uld"}},
        {"a.uld\nb.uld", {"a.uld", "b.uld"}},
        {" a.uld \r\n\r\n", {" a.uld "}},
        {"\n \r\n\t\na.uld\n  \nb.uld\n\r\n", {"a.uld", "b.uld"}},
        {"\r\n\r\n", {}},
        {"a\rb.uld\n", {"a\rb.uld"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TDBConvertCmdLineProcessor::WorkspaceLines(QString::fromLatin1(c.text)), c.lines);
    }
}

TEST_F(CmdLineProcessorTest, AWorkspaceRunsItsSessionsInOrderAndEveryMissingOrForeignOneFailsTheRun)
{
    File(QStringLiteral("a.uld"));
    File(QStringLiteral("b.uld"));
    File(QStringLiteral("c.ULD"));
    // The byte-order mark must not become part of the first path, or a.uld would not be found.
    const QString workspace = File(QStringLiteral("jobs.txt"), "\xEF\xBB\xBF" + dir.File("a.uld").toUtf8() + "\r\n" +
                                                                   dir.File("b.uld").toUtf8() + "\r\n");
    // The session argument only names the logon file when a workspace is given.
    EXPECT_EQ(Run({QStringLiteral("session=") + dir.File("a.uld"), QStringLiteral("workspace=") + workspace}), 1);
    EXPECT_EQ(factory.Ran, (QStringList{"a.uld", "b.uld"}));
    EXPECT_EQ(LogLines(), (QStringList{Info(workspace), Info(dir.File("a.uld")), Info(dir.File("b.uld"))}));

    // Without this the lines of the first run would be mixed into the next comparison.
    QFile::remove(RunLog());
    factory.Ran.clear();
    // c.ULD holds the same bytes as a.uld, so it is refused for its name alone. The run goes on to
    // a.uld, but that success does not make up for the refusal, and the exit value is 0.
    WriteBytes(workspace, dir.File("c.ULD").toUtf8() + "\n" + dir.File("a.uld").toUtf8() + "\n\n");
    EXPECT_EQ(Run({QStringLiteral("workspace=") + workspace}), 0);
    EXPECT_EQ(factory.Ran, QStringList{QStringLiteral("a.uld")});
    EXPECT_EQ(LogLines(), (QStringList{Info(workspace), Info(dir.File("c.ULD")),
                                       Error(QStringLiteral("invalid session file: ") + dir.File("c.ULD")),
                                       Info(dir.File("a.uld"))}));
}

TEST_F(CmdLineProcessorTest, OnlyTheFirstOfWorkspaceSessionAndSqlFileRunsAndEachFailureEndsInTheRunLog)
{
    const QString session = File(QStringLiteral("copy.uld"));
    const QString missing = dir.File(QStringLiteral("gone.uld"));
    const QString logonsOnly = dir.File(QStringLiteral("logons.uld"));
    // Both logon sections are there but no [Load], so the file is told from a session by that
    // section and not by its ending.
    WriteBytes(logonsOnly, "[SourceDB]\r\nDatabase=SAMPLE\r\n[TargetDB]\r\nDatabase=SAMPLE\r\n");
    // A missing file and a folder are refused before their path is logged, so the error stands
    // alone. logonsOnly gets past those checks and has its info line before the lack of [Load] is
    // found. A session that merely fails adds no error line to the run log: its exit value of 0
    // tells.
    const struct {
        const char* name;
        QStringList arguments;
        std::deque<bool> results;
        int exitValue;
        QStringList lines;
    } cases[] = {
        {"session before SQL files", {"session=" + session, "source_sql=a.sql", "sql=b.sql"}, {}, 1, {Info(session)}},
        {"a session that did not succeed", {"session=" + session}, {false}, 0, {Info(session)}},
        {"missing workspace", {"workspace=" + missing}, {}, 0, {Error("workspace file: " + missing + " not exists.")}},
        {"missing session", {"session=" + missing}, {}, 0, {Error("session file: " + missing + " not exists.")}},
        {"a folder is no session",
         {"session=" + dir.Path() + "/"},
         {},
         0,
         {Error("session file: " + dir.Path() + "/ is a folder, not a session file.")}},
        {"the logons of a session without its section",
         {"session=" + logonsOnly},
         {},
         0,
         {Info(logonsOnly),
          Error("session file: " + logonsOnly + " is not a session file: it has no section [Load].")}},
        {"SQL file without a database side",
         {"dest_sql=a.sql"},
         {},
         0,
         {Error("can not execute sql file, check your parameter sql/source_sql/dest_sql.")}},
        {"nothing to run", {}, {}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(RunLog());
        // Replaces what the last case may have left in the queue; an empty list means that the
        // session succeeds.
        factory.Results = c.results;
        EXPECT_EQ(Run(c.arguments), c.exitValue);
        EXPECT_EQ(LogLines(), c.lines);
    }
}

TEST_F(CmdLineProcessorTest, WithoutARunLogTheLastLinesOfASessionThatDidNotSucceedAreErrors)
{
    const QString session = File(QStringLiteral("a.uld"));
    TMemoryLogAppender errors;
    errors.SetErrorLevel();
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    cmdline->AddAppender(&errors);
    factory.PrintedLines = 250;
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        errors.Clear();
        factory.Results = {succeeds};
        // Set directly and not through Run, which would add a logfile, and the lines go to the
        // error records only when there is none.
        SetProcessArguments({QStringLiteral("session=") + session});
        TDBConvertCmdLineProcessor processor;
        processor.SetSessionObjectFactory(&factory);
        EXPECT_EQ(processor.Execute(), succeeds ? TApp::RunSucceeded : TApp::RunFailed);
        if (succeeds) {
            EXPECT_TRUE(errors.Lines.isEmpty());
            continue;
        }
        ASSERT_EQ(errors.Lines.size(), 201);
        EXPECT_TRUE(errors.Lines.first().endsWith(QStringLiteral("[error]\t(50 earlier lines not shown)")));
        EXPECT_TRUE(errors.Lines[1].endsWith(QStringLiteral("[error]\tline 51")));
        EXPECT_TRUE(errors.Lines.last().endsWith(QStringLiteral("[error]\tline 250")));
    }
    // With a run log they are in it, as the session printed them, and no error.
    errors.Clear();
    factory.Results = {false};
    EXPECT_EQ(Run({QStringLiteral("session=") + session}), TApp::RunFailed);
    EXPECT_TRUE(errors.Lines.isEmpty());
    // The info line with the session's path and the 250 printed lines.
    EXPECT_EQ(LogLines().size(), 251);
    // The logger outlives this test and holds the address of errors, a local, so the appender must
    // be taken off before it goes.
    cmdline->RemoveAppender(&errors);
}

TEST_F(CmdLineProcessorTest, ATerminationSignalAfterASessionsLastRecordStillEndsTheRunWithFailure)
{
    File(QStringLiteral("a.uld"));
    File(QStringLiteral("b.uld"));
    const QString workspace =
        File(QStringLiteral("jobs.txt"), dir.File("a.uld").toUtf8() + "\n" + dir.File("b.uld").toUtf8() + "\n");
    // The executor of a.uld raises the signal and still returns true, as no results are queued.
    // The failure thus comes from the signal alone, and b.uld is not even asked for.
    factory.Signal = true;
    EXPECT_EQ(Run({QStringLiteral("workspace=") + workspace}), TApp::RunFailed);
    EXPECT_EQ(factory.Ran, QStringList{QStringLiteral("a.uld")});
    EXPECT_EQ(LogLines().last(), Error(QStringLiteral("session file: ") + dir.File("b.uld") + " not run."));

    factory.Ran.clear();
    // The first run used the flag up, so it is set again. This time no session is left to skip,
    // and the run must fail even so.
    factory.Signal = true;
    EXPECT_EQ(Run({QStringLiteral("session=") + dir.File("a.uld")}), TApp::RunFailed);
}

} // namespace
