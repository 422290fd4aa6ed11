/*
 * Checks the dialogs of a run without a window: a question gets the declining answer, and its text
 * goes to the "cmdline" logger and to standard error. A helper redirects stderr into a temporary
 * file so that exact bytes can be compared. The logger is found by name and the appenders are test
 * locals, so each test removes its appender before it returns.
 */
#include "core/dialogs/UCmdLineDialogs.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/log/UStdErrLogAppender.h"

#include "TestUtil.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Standard error sent to a file for the test's lifetime.
class TStdErrCapture {
public:
    // m_file is built from m_dir, so m_dir must stay declared first.
    TStdErrCapture() : m_file(m_dir.File(QStringLiteral("stderr.txt")))
    {
        std::fflush(stderr);
        // Flushing first sends older buffered text to the old target; the duplicate descriptor is
        // what Restore later puts back.
        m_saved = dup(STDERR_FILENO);
        std::freopen(m_file.toLocal8Bit().constData(), "w", stderr);
    }
    ~TStdErrCapture() { Restore(); }
    QByteArray Text()
    {
        Restore();
        return ReadFileBytes(m_file);
    }

private:
    void Restore()
    {
        // A value of -1 means already restored, which makes the destructor harmless after Text.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    TestDir m_dir;
    QString m_file;
    int m_saved = -1;
};

TEST(CmdLineDialogsTest, NothingIsShownOrAcceptedAndEveryTextReachesTheRunLogAndStandardError)
{
    TMemoryLogAppender runLog;
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    cmdline->AddAppender(&runLog);
    TCmdLineDialogs dialogs;
    TStdErrCapture errors;

    EXPECT_EQ(dialogs.MessageBox(QStringLiteral("Accept the host key?"), QStringLiteral("SSH"), TMsgButtons::OkCancel,
                                 TMsgDlgType::mtConfirmation),
              mrCancel);
    EXPECT_EQ(dialogs.MessageBox(QStringLiteral("Save?"), QString(), TMsgButtons::YesNo, TMsgDlgType::mtConfirmation),
              mrNo);
    dialogs.ShowExceptionReport(QStringLiteral("Can not find class type: X.TX"));

    // The caption and ": " come first only when there is a caption, so "Save?" stands alone.
    EXPECT_EQ(errors.Text(), QByteArray("SSH: Accept the host key?\nSave?\nCan not find class type: X.TX\n"));
    ASSERT_EQ(runLog.Lines.size(), 3);
    EXPECT_TRUE(runLog.Lines[0].endsWith(QStringLiteral("[error]\tSSH: Accept the host key?")));
    EXPECT_TRUE(runLog.Lines[2].endsWith(QStringLiteral("[error]\tCan not find class type: X.TX")));
    cmdline->RemoveAppender(&runLog);
}

TEST(CmdLineDialogsTest, WhenTheRunLogsErrorsToStandardErrorAReportAppearsThereOnceWithoutItsLevel)
{
    TStdErrLogAppender runErrors;
    runErrors.SetErrorLevel();
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    cmdline->AddAppender(&runErrors);
    TStdErrCapture errors;
    TCmdLineDialogs::Report(QStringLiteral("The host key is not known."));
    cmdline->LogInfo(QStringLiteral("not an error"));
    // The attached appender already writes errors to stderr, so Report must not add a second copy.
    EXPECT_EQ(errors.Text(), QByteArray("The host key is not known.\n"));
    cmdline->RemoveAppender(&runErrors);
}

} // namespace
