/*
 * Checks the texts, counts and log lines the outputers produce, without showing a widget. The
 * static line builders are given a ready status, while the other tests bind an outputer to a
 * status, change its fields and fire its events, then read the monitor or the log file. The
 * monitor keeps its position and texts itself, so null controls are enough. Expected times of
 * 00:00:00 rely on a start tick taken just before and on the test staying under a second.
 */
#include "conversion/engine/UConvertStatus.h"
#include "conversion/engine/UGUIProgressMonitor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "conversion/engine/UProgressBatchOutputer.h"
#include "conversion/engine/UProgressConvertOutputer.h"
#include "core/text/UTimeUtil.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace convert_test;

namespace {

// A status at its end, as the engine leaves it.
TConvertStatus EndedStatus(int converted, int errors, const QString& message = QString())
{
    TConvertStatus status;
    // Rejected rows belong to the total as well: 7 converted and 3 errors make 10.
    status.TotalRows = converted + errors;
    status.ConvertedRows = converted;
    status.ErrorCount = errors;
    status.Message = message;
    status.ErrorMessage = errors > 0 ? QStringLiteral("some error") : QString();
    status.SourceName = QStringLiteral("From Table: A");
    status.DestName = QStringLiteral("To Table: B");
    // The line builders work out the elapsed time from this tick, so it has to be the current time
    // for them to print 00:00:00.
    status.StartTick = GetTickCountMs();
    return status;
}

TEST(ProgressConvertOutputerTest, TheRefreshStepGivesAboutAHundredUpdatesAnItem)
{
    // Each pair is a total and its step. The steps fit total / 100 rounded up and held between 1
    // and 100: 250 gives 3, 101 gives 2. From 10000 on the step stays at 100, so 20000 rows get
    // 200 updates. Unknown (-1) and empty totals give 1, never 0.
    const QList<QPair<int, int>> cases{{-1, 1},  {0, 1},       {99, 1},      {100, 1},    {250, 3},
                                       {101, 2}, {10000, 100}, {10001, 100}, {20000, 100}};
    for (const auto& [total, step] : cases)
        EXPECT_EQ(TProgressConvertOutputer::RefreshStep(total), step) << total;
}

TEST(ProgressConvertOutputerTest, TheEndOfItemLineAndNotice)
{
    const TConvertStatus failed = EndedStatus(7, 3, QStringLiteral("Maxinum error count (2) exceeded. "));
    EXPECT_EQ(TProgressConvertOutputer::EndOfItemLine(failed),
              QStringLiteral(
                  "7 records,    Elapsed: 00:00:00.    From Table: A,    To Table: B.    3 rows can not convert."));
    // The notice joins a fixed hint about the log, given because there are errors, with the status
    // message that tells why the item stopped.
    EXPECT_EQ(TProgressConvertOutputer::NoticeText(failed),
              QStringLiteral("Error, please see log.    Maxinum error count (2) exceeded. "));

    TConvertStatus clean = EndedStatus(5, 0);
    // One empty name is enough to drop both: the source name is still set, yet the line ends after
    // the elapsed time.
    clean.DestName.clear();
    EXPECT_EQ(TProgressConvertOutputer::EndOfItemLine(clean), QStringLiteral("5 records,    Elapsed: 00:00:00.    "));
    EXPECT_EQ(TProgressConvertOutputer::NoticeText(clean), QString());
}

TEST(LogConvertOutputerTest, TheEndOfItemLines)
{
    EXPECT_EQ(
        TLogConvertOutputer::EndOfItemLines(EndedStatus(7, 3)),
        (QStringList{"From Table: A", "To Table: B", "7 records    Elapsed: 00:00:00.  3 rows can not convert."}));
    // Here the source name is the missing one, and the destination line disappears with it.
    // Without errors the count line also ends with no full stop.
    TConvertStatus unnamed = EndedStatus(2, 0);
    unnamed.SourceName.clear();
    EXPECT_EQ(TLogConvertOutputer::EndOfItemLines(unnamed), QStringList{"2 records    Elapsed: 00:00:00"});
}

TEST(LogConvertOutputerTest, AnUpdatesRowsThatMatchedNoTargetRowAreCountedApart)
{
    TConvertStatus updated = EndedStatus(2000, 0);
    // The unmatched row is not taken off the converted count: the line still says 2000 records,
    // and the 1 gets a line of its own.
    updated.UnmatchedRows = 1;
    EXPECT_EQ(TLogConvertOutputer::EndOfItemLines(updated),
              (QStringList{"From Table: A", "To Table: B", "2000 records    Elapsed: 00:00:00",
                           "1 rows matched no target row."}));
    // With errors as well, the single-line form puts the rejected rows before the unmatched ones.
    updated.ErrorCount = 3;
    EXPECT_EQ(TProgressConvertOutputer::EndOfItemLine(updated),
              QStringLiteral("2000 records,    Elapsed: 00:00:00.    From Table: A,    To Table: B.    3 rows can not "
                             "convert.    1 rows matched no target row."));
}

TEST(LogConvertOutputerTest, ErrorsAndMessagesGoToTheLogFileAsTheyHappen)
{
    TestDir dir;
    TLogConvertOutputer outputer;
    outputer.SetLogFile(dir.File(QStringLiteral("run.log")));
    TConvertStatus status;
    outputer.Bind(&status);
    status.Start();
    status.DoRecord();
    // The text is set before DoError is fired, because the handler reads it from the status. The
    // same order holds for Message and DoMessage.
    status.ErrorMessage = QStringLiteral("Read Data Error");
    status.DoError();
    status.Message = QStringLiteral("limit");
    status.DoMessage();
    // Both are error lines of the run log, as the logger's own are.
    const QByteArray log = ReadFileBytes(dir.File(QStringLiteral("run.log")));
    // Two line ends for four events: Start and DoRecord add nothing to the log. The outputer is
    // still alive when the file is read, so each line must have reached the file by the time its
    // event returns.
    EXPECT_EQ(log.count("\r\n"), 2);
    EXPECT_TRUE(log.contains("] [error]\tRead Data Error\r\n"));
    EXPECT_TRUE(log.contains("] [error]\tlimit\r\n"));
}

TEST(GUIProgressMonitorTest, ProgressMovesOnlyEveryStepAndShowsCountsAndTimes)
{
    TGUIProgressMonitor monitor;
    monitor.SetControls(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(monitor.UnitWord, QStringLiteral("records"));
    // Set by hand, since no outputer starts this monitor; the elapsed and remaining times are
    // counted from it.
    monitor.StartTick = GetTickCountMs();
    monitor.SetTotal(250);
    // The step for 250 rows is 3, so the bar moves only at positions that 3 divides.
    monitor.SetStep(TProgressConvertOutputer::RefreshStep(250));

    // Position 0 is a multiple of any step and is shown. No speed can be worked out yet, and the
    // remaining time reads as zero.
    monitor.Progress(0);
    EXPECT_EQ(monitor.MessageText(),
              QStringLiteral("0 records / 250 records    Elapsed: 00:00:00    Remaining: 00:00:00"));
    monitor.Progress(2);
    EXPECT_EQ(monitor.BarPosition(), 0); // not a multiple of 3
    // 125 leaves 2 when divided by 3 and is skipped, while 126 is 42 * 3 and is shown. 126 of 250
    // is 50.4 %, which the label cuts to 50.
    monitor.Progress(125);
    EXPECT_EQ(monitor.BarPosition(), 0);
    monitor.Progress(126);
    EXPECT_EQ(monitor.BarPosition(), 126);
    EXPECT_EQ(monitor.BarMaximum(), 250);
    EXPECT_EQ(monitor.PercentLabelText(), QStringLiteral("50 %"));
    EXPECT_TRUE(monitor.MessageText().startsWith(u"126 records / 250 records    Elapsed: "));

    // A step of 0 is raised to 1, as no position could be a multiple of 0.
    monitor.SetStep(0);
    EXPECT_EQ(monitor.Step, 1);
}

TEST(GUIProgressMonitorTest, AnUnknownTotalLetsTheBarFollowThePosition)
{
    TGUIProgressMonitor monitor;
    monitor.SetTotal(-1);
    EXPECT_TRUE(monitor.UnknownTotal);
    EXPECT_EQ(monitor.BarMaximum(), 0);
    monitor.UnitWord = QStringLiteral("records");
    monitor.StartTick = GetTickCountMs();
    // With no total the maximum is kept one above the position, 6 for 5, so the bar moves without
    // looking finished. The message says "> 5 records" for the same reason, and there is no
    // percentage to show.
    monitor.Progress(5);
    EXPECT_EQ(monitor.BarMaximum(), 6);
    EXPECT_EQ(monitor.BarPosition(), 5);
    EXPECT_EQ(monitor.MessageText(),
              QStringLiteral("5 records / > 5 records    Elapsed: 00:00:00    Remaining: 00:00:00"));
    EXPECT_EQ(monitor.PercentLabelText(), QString());
    // SetPosition, unlike Progress, takes the position as the final one, so maximum and position
    // meet at 7.
    monitor.SetPosition(7); // the end: a full bar
    EXPECT_EQ(monitor.BarMaximum(), 7);
    EXPECT_EQ(monitor.BarPosition(), 7);

    // The addition goes behind the message already shown, parted by four spaces; Reset later
    // removes both.
    monitor.AppendMessage(QStringLiteral("Total Records: 7"));
    EXPECT_TRUE(monitor.MessageText().endsWith(u"Remaining: 00:00:00    Total Records: 7"));
    monitor.Reset();
    EXPECT_EQ(monitor.BarPosition(), 0);
    EXPECT_EQ(monitor.MessageText(), QString());
}

TEST(ProgressConvertOutputerTest, FollowsAnItemAndEndsItWithItsLineAndNotice)
{
    TestDir dir;
    TProgressConvertOutputer outputer;
    outputer.SetControls(nullptr, nullptr, nullptr, nullptr, nullptr);
    outputer.SetLogFile(dir.File(QStringLiteral("run.log")));
    TConvertStatus status;
    // A total this large gives the greatest step, 100, which makes skipped updates easy to see.
    status.TotalRows = 20000;
    outputer.Bind(&status);
    status.Start();
    EXPECT_EQ(outputer.Monitor->Step, 100);
    EXPECT_EQ(outputer.Monitor->Total, 20000);

    // 150 lies between two steps and leaves the bar at 0; 200 is the next multiple of 100 and
    // moves it.
    status.ConvertedRows = 150;
    status.DoRecord();
    EXPECT_EQ(outputer.Monitor->BarPosition(), 0);
    status.ConvertedRows = 200;
    status.DoRecord();
    EXPECT_EQ(outputer.Monitor->BarPosition(), 200);

    status.ErrorCount = 1;
    status.ErrorMessage = QStringLiteral("Write Data Error");
    status.DoError();
    // The message and both names must be in place before Finish, which builds the end line and the
    // notice from them.
    status.Message = QStringLiteral("Maxinum error count (0) exceeded. ");
    status.SourceName = QStringLiteral("From Table: A");
    status.DestName = QStringLiteral("To Table: B");
    status.Finish();
    // The rejected row has been gone through too.
    EXPECT_EQ(outputer.Monitor->BarPosition(), 201);
    EXPECT_TRUE(outputer.Monitor->MessageText().endsWith(u"1 rows can not convert."));
    EXPECT_EQ(outputer.Monitor->NotifyText(),
              QStringLiteral("Error, please see log.    Maxinum error count (0) exceeded. "));
    const QByteArray log = ReadFileBytes(dir.File(QStringLiteral("run.log")));
    EXPECT_TRUE(log.contains("] [error]\tWrite Data Error\r\n"));
    EXPECT_TRUE(log.contains(".    From Table: A,    To Table: B.    1 rows can not convert.\r\n"));
}

// The window mode's run log holds the values of rejected rows, as the
// command line's does: readable by its user only.
TEST(ProgressConvertOutputerTest, TheRunLogItMakesIsReadableByItsUserOnly)
{
    // Declared first so that it covers the moment the log file is created, when the process mask
    // has its effect on the file mode.
    const UmaskScope usualMask;
    TestDir dir;
    const QString log = dir.File(QStringLiteral("run.log"));
    TProgressConvertOutputer outputer;
    outputer.SetControls(nullptr, nullptr, nullptr, nullptr, nullptr);
    outputer.SetLogFile(log);
    outputer.Print(QStringLiteral("Write Data Error, at: 1\r\nCol: 0  Value: secret  Length: 6"));
    // 0600 lets the owner read and write and gives group and others nothing.
    EXPECT_EQ(FileMode(log), 0600);
    EXPECT_TRUE(ReadFileBytes(log).contains("Value: secret"));
}

// A failed item has ended too: a run through all its items ends on a full
// bar, one that ended before its last item greys the bar where it got.
TEST(ProgressBatchOutputerTest, MovesOncePerItemThatEndedAndEndsWithTheTotal)
{
    const QStringList results{"Success", "Failed", "Partly"};
    // Three ended items are the full run, two the run that stops before its last item.
    for (const int ended : {3, 2}) {
        SCOPED_TRACE(ended);
        TProgressBatchOutputer batch;
        batch.SetControls(nullptr, nullptr, nullptr, nullptr, QStringLiteral("tables"));
        batch.Start();
        batch.SetItemCount(3);
        EXPECT_EQ(batch.ItemTotal, 3);
        QList<int> positions;
        for (int i = 0; i < ended; ++i) {
            batch.AddItem(QStringLiteral("T%1").arg(i));
            batch.SetItemStatus(results[i]);
            // The failed item gets no row count. The bar still has to reach 2 for it, so a move
            // cannot depend on SetItemRows being called.
            if (results[i] != u"Failed")
                batch.SetItemRows(10);
            batch.SetItemDest(QStringLiteral("D%1").arg(i));
            positions << batch.Monitor->BarPosition();
        }
        // One place per ended item: 1, 2, 3 for the full run, and its first two entries for the
        // short one.
        EXPECT_EQ(positions, (QList<int>{1, 2, 3}.mid(0, ended)));
        EXPECT_EQ(batch.DoneCount, ended);
        EXPECT_TRUE(
            batch.Monitor->MessageText().startsWith(QStringLiteral("%1 tables / 3 tables    Elapsed: ").arg(ended)));
        batch.SetTotalRows(20);
        EXPECT_TRUE(batch.Monitor->MessageText().endsWith(u"    Total Records: 20"));
        batch.ShowNotice(QStringLiteral("done"));
        EXPECT_EQ(batch.Monitor->NotifyText(), QStringLiteral("done"));
        // EndRun is where the run is judged: 2 of 3 items count as cut short, 3 of 3 do not. The
        // Start after it must clear that mark for the next run.
        batch.EndRun();
        EXPECT_EQ(batch.Monitor->CutShort(), ended < 3);
        batch.Start();
        EXPECT_FALSE(batch.Monitor->CutShort());
    }
}

} // namespace
