/*
 * Runs the application object in command-line and window mode and checks exit codes, logs and the
 * dialogs shown. The fixture installs a recording dialog object and starts the debug log before a
 * test, then undoes both. A TApp subclass turns the two run methods into callbacks, so a test
 * supplies what happens inside a mode while Run chooses the mode and handles the outcome. Dialogs,
 * process arguments, debug log and AppInstance are global state, so each is reset when a test
 * ends.
 */
#include "TestUtil.h"
#include "core/app/UApp.h"
#include "core/app/UExceptionStat.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/UDebugHelper.h"
#include "core/log/ULog.h"
#include "core/system/USystemUtil.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

class RecordingDialogs : public IDialogs {
public:
    QStringList reports;
    TModalResult MessageBox(const QString&, const QString&, TMsgButtons, TMsgDlgType) override { return mrOk; }
    void ShowExceptionReport(const QString& message) override { reports << message; }
};

class TestApp : public TApp {
public:
    std::function<int()> commandLine = [] { return 1; };
    std::function<void()> gui = [] {};
    // Publishes the object through the static pointer; the destructor clears it, so no pointer to
    // a test's local app outlives that test.
    TestApp() { AppInstance = this; }
    ~TestApp() override { AppInstance = nullptr; }
    int RunCommandLine() override { return commandLine(); }
    void RunGui() override { gui(); }
};

class AppTest : public ::testing::Test {
protected:
    // SetDialogs takes ownership on the next line, so this raw pointer is only for reading the
    // reports and must not be deleted here. Members initialise in declaration order, so it has to
    // stand before previous.
    RecordingDialogs* dialogs = new RecordingDialogs;
    std::unique_ptr<IDialogs> previous = SetDialogs(std::unique_ptr<IDialogs>(dialogs));
    AppTest() { TDebugHelper::Initialize(); }
    ~AppTest() override
    {
        SetDialogs(std::move(previous));
        SetProcessArguments({});
        TDebugHelper::Finalize();
    }
};

TEST_F(AppTest, InstanceBeforeConstructionRaises)
{
    try {
        TApp::Instance();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TApp not create."));
    }
    EXPECT_FALSE(TApp::IsGuiMode());
}

TEST_F(AppTest, AppNameDropsOnlyLowerCaseExe)
{
    EXPECT_EQ(TApp::AppNameFromPath(QStringLiteral("/opt/lantrovex/Lantrovex.exe")), QStringLiteral("Lantrovex"));
    EXPECT_EQ(TApp::AppNameFromPath(QStringLiteral("/opt/LANTROVEX.EXE")), QStringLiteral("LANTROVEX.EXE"));
    EXPECT_EQ(TApp::AppNameFromPath(QStringLiteral("/usr/bin/lantrovex")), QStringLiteral("lantrovex"));
}

TEST_F(AppTest, AnyArgumentChoosesTheCommandLineAndItsFailureReachesTheExitCode)
{
    TestApp app;
    bool guiRan = false;
    app.gui = [&] { guiRan = true; };
    SetProcessArguments({QStringLiteral("anything-without-equals")});

    // The callback's result is a success flag and the exit code is its reverse: 1 gives 0, 0 gives
    // 1. An exception also ends as 1 instead of leaving Run.
    app.commandLine = [] { return 1; };
    EXPECT_EQ(app.Run(), 0);
    app.commandLine = [] { return 0; };
    EXPECT_EQ(app.Run(), 1);
    app.commandLine = []() -> int { throw Exception(QStringLiteral("logon failed")); };
    EXPECT_EQ(app.Run(), 1);

    EXPECT_FALSE(guiRan);
    EXPECT_FALSE(app.GuiMode);
    const QString log = TDebugHelper::GetLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("[debug]\tStart ") + app.AppName));
    EXPECT_TRUE(log.contains(QStringLiteral("[debug]\tlogon failed")));
    EXPECT_TRUE(dialogs->reports.isEmpty());
}

TEST_F(AppTest, WindowModeLogsErrorsToExceptionLogOnlyWhileItRuns)
{
    TestApp app;
    const QString logFile = GetExceptionLogPath(app.AppName);
    app.gui = [&] {
        EXPECT_TRUE(TApp::IsGuiMode());
        TLog::GetGlobalLogger()->LogInfo(QStringLiteral("not an error"));
        // Logging alone marks an error as pending, without an exception. ReportIfErrors then shows
        // its own text, not the logged one, and empties the collection.
        TLog::GetGlobalLogger()->LogError(QStringLiteral("handled by its own code"));
        EXPECT_TRUE(TExceptionStat::HasErrors());
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        EXPECT_FALSE(TExceptionStat::HasErrors());
    };
    EXPECT_EQ(app.Run(), 0);
    TLog::GetGlobalLogger()->LogError(QStringLiteral("after the window closed"));

    const QString text = QString::fromUtf8(ReadFileBytes(logFile));
    EXPECT_TRUE(text.contains(QStringLiteral("[error]\thandled by its own code\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("not an error")));
    EXPECT_FALSE(text.contains(QStringLiteral("after the window closed")));
    EXPECT_EQ(dialogs->reports, QStringList{"Convert Has Exception."});
    EXPECT_EQ(app.ErrorLogAppender, nullptr);
}

TEST_F(AppTest, HandleExceptionReportsInWindowModeAndClearsTheCollection)
{
    TestApp app;
    app.gui = [&] {
        // This pending error must not show up in the report for "first"; the cleared collection
        // likewise keeps "first" out of the report for "second".
        TLog::GetGlobalLogger()->LogError(QStringLiteral("earlier"));
        app.HandleException(nullptr, Exception(QStringLiteral("first")));
        EXPECT_FALSE(TExceptionStat::HasErrors());
        app.HandleException(nullptr, Exception(QStringLiteral("second")));
    };
    app.Run();
    EXPECT_EQ(dialogs->reports, (QStringList{"first", "second"}));

    // Outside the window mode nothing is shown.
    app.GuiMode = false;
    app.HandleException(nullptr, Exception(QStringLiteral("quiet")));
    EXPECT_EQ(dialogs->reports.size(), 2);
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("[error]\tquiet")));
}

TEST_F(AppTest, SystemInfoHasThreeLines)
{
    TestApp app;
    const QStringList lines = app.SystemInfo().split(QStringLiteral("\r\n"));
    // Stops the test here on a wrong count, because the lines below index into the list. A
    // trailing line break would add a fourth, empty element.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System Language: ")));
    EXPECT_EQ(lines[2], QStringLiteral("System Decimal Separator: ") + GetSystemDecimalSeparator());
    EXPECT_FALSE(app.SystemInfo().endsWith(QStringLiteral("\n")));
}

} // namespace
