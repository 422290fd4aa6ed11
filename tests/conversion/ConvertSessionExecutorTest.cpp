/*
 * Runs whole conversions between in-memory tables and checks what the executor reports through the
 * run log, the batch outputer and the application log. The fixture builds a session and attaches
 * the log outputer and the executor to it. Each test then adds source tables, plants failures or a
 * callback where it needs them, and calls Execute. Rows pass from the test source to test writers,
 * whose recorded events and rows are compared along with the printed totals. Tables must be added
 * after MakeSession, because that call replaces the session that holds them.
 */
#include "conversion/engine/UBatchOutputer.h"
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/UGridDataConverter.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "core/app/UApp.h"
#include "core/system/USystemUtil.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace convert_test;

namespace {

// Records the calls of the executor, one line per item.
class TRecordingBatchOutputer : public TBatchOutputer {
    LVX_CLASS(TRecordingBatchOutputer)
public:
    QStringList Calls;
    QStringList Items;

    // Opens a new entry, to which the item setters below append through Items.last(), so an item
    // must be added before its status, rows or destination is set. The calls "A", "Success", 2 and
    // "TARGET" in that order give "A Success 2 rows -> TARGET", so a changed call order shows up
    // in the text as well.
    void AddItem(const QString& name) override { Items << name; }
    void SetItemStatus(const QString& result) override { Items.last() += u' ' + result; }
    void SetItemRows(int rows) override { Items.last() += QStringLiteral(" %1 rows").arg(rows); }
    void SetItemDest(const QString& name) override { Items.last() += QStringLiteral(" -> ") + name; }
    void Start() override { Calls << QStringLiteral("Start"); }
    void SetItemCount(int count) override { Calls << QStringLiteral("ItemCount %1").arg(count); }
    void SetTotalRows(int rows) override { Calls << QStringLiteral("TotalRows %1").arg(rows); }
    void ShowNotice(const QString&) override {}
};

// An outputer that does not follow a conversion status.
class TPlainOutputer : public TOutputer {
    LVX_CLASS(TPlainOutputer)
public:
    QStringList Lines;
    void Bind(TObject*) override {}
    void Print(const QString& text) override { Lines << text; }
};

// Stands in as the application while it is alive and clears the global pointer when it goes. A
// test that declares one locally therefore leaves no application behind for the tests after it.
class TestApp : public TApp {
public:
    TestApp() { AppInstance = this; }
    ~TestApp() override { AppInstance = nullptr; }
    void RunGui() override {}
};

// A session of memory tables run by the executor into the command-line
// outputer, whose log file shows every printed line.
class ExecutorTest : public ::testing::Test {
public:
    // May be called again within one test: it replaces the session and hands the executor the new
    // pointer, so the executor does not keep pointing at the destroyed one. The destination gets
    // the same two fields, A and B, that Add gives each source table.
    void MakeSession(const QString& convertType)
    {
        factory.BadFileFolder = dir.Path();
        session = factory.NewSession(convertType);
        TestDest(*session).SetFields({"A", "B"});
        outputer.SetLogFile(dir.File(QStringLiteral("run.log")));
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
    }
    TTestTable& Add(const QString& name, int rows)
    {
        // The second argument of NumberedRows matches the two column names; change both together.
        return TestSource(*session).AddTable(name, {"A", "B"}, NumberedRows(rows, 2));
    }

    // The texts of the run log, without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& line :
             QString::fromUtf8(ReadFileBytes(dir.File(QStringLiteral("run.log")))).split(QStringLiteral("\r\n"))) {
            // Cuts at the first "] ", which ends the time stamp. The "[error]" mark stays in the
            // text because a tab, not a space, follows its bracket.
            if (!line.isEmpty())
                lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        }
        return lines;
    }
    // The log lines without the per-item ones that carry elapsed times.
    QStringList RunLines() const
    {
        QStringList lines;
        for (const QString& line : LogLines()) {
            // Elapsed times depend on the speed of the machine, so lines with them cannot be
            // compared as fixed text.
            if (!line.contains(QStringLiteral("Elapsed:")))
                lines << line;
        }
        return lines;
    }
    // Leaves out the row events, so that what remains is the order in which writers were started
    // and ended, such as "BeforeWork #1", "AfterWork #1".
    QStringList WriterSteps() const
    {
        QStringList steps;
        for (const QString& e : TestDest(*session).Events) {
            if (!e.startsWith(u"Row"))
                steps << e;
        }
        return steps;
    }

    // Members are destroyed in reverse order of declaration. The outputer thus goes before the
    // folder that holds its log file, and the executor goes before the session and the outputer it
    // was given by pointer.
    TestDir dir;
    TLogCapture log;
    TTestSessionFactory factory;
    std::unique_ptr<TConvertSession> session;
    TLogConvertOutputer outputer;
    TConvertSessionExecutor executor;
    TRecordingBatchOutputer batch;
};

TEST_F(ExecutorTest, AOneItemRunPrintsTheItemAndTheTotalsOnly)
{
    MakeSession(QStringLiteral("TableToTable"));
    Add(QStringLiteral("ORDERS"), 3);
    const QString recent = GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("recent.uld");
    // Removes any copy left by an earlier run, so that the check at the end speaks for this run
    // alone.
    QFile::remove(recent);
    EXPECT_TRUE(executor.Execute());

    // This test compares the elapsed time too, so its three rows have to be converted quickly
    // enough to show as 00:00:00.
    EXPECT_EQ(LogLines(), (QStringList{"Start Convert", "From Table: ORDERS", "To Table: TARGET",
                                       "3 records    Elapsed: 00:00:00", "Total Convert Records: 3", "End Convert"}));
    EXPECT_EQ(executor.TotalRecords, 3);
    EXPECT_EQ(TestSourceSet(*session).ConvertedItems, QStringList{"DB: SRC, Table: ORDERS"});
    EXPECT_TRUE(log.Texts(QStringLiteral("debug")).contains(QStringLiteral("End Convert")));
    // Command-line mode keeps no recent copy.
    EXPECT_FALSE(QFile::exists(recent));
}

TEST_F(ExecutorTest, SeveralItemsAreReportedOneByOneAndCountedInTheTotals)
{
    // Five items with two full successes: A gives 2 rows, B 2 of its 3, D all 4, while C and E
    // give none, which makes the total 8. B, C and E form the three "Failed (partly)" tables, and
    // "Converted 5 tables" counts the failed items as well.
    MakeSession(QStringLiteral("TableSetToTableSet"));
    Add(QStringLiteral("A"), 2);
    Add(QStringLiteral("B"), 3);
    Add(QStringLiteral("C"), 1);
    Add(QStringLiteral("D"), 4);
    Add(QStringLiteral("E"), 1);
    // B: one value refused; C: cannot be selected; E: cannot be opened.
    TestDest(*session).SetupWriter = [this](TTestWriter& w) {
        // Picks the writer of B by the source's current index. The refused value costs B one row
        // and not the whole item, hence "Partly" with 2 rows.
        if (TestSource(*session).Current == 1)
            w.FailSetValue(2, 1, QStringLiteral("too long"));
    };
    TestSourceSet(*session).SelectFailures.insert(2, QStringLiteral("no such table"));
    TestSource(*session).MemoryReader(4).OpenError = QStringLiteral("I/O error 32 ");
    executor.SetBatchOutputer(&batch);
    EXPECT_TRUE(executor.Execute());

    const QStringList lines = RunLines();
    // C is listed as "Item on index: 2" because its selection failed, while B and E were selected
    // and appear with their full source names.
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("Total Convert Records: 8"))),
              (QStringList{"Total Convert Records: 8", "End Convert", "Total 5 tables", "Converted 5 tables",
                           "Succeeded 2 tables", "Failed (partly) 3 tables",
                           "Failed (partly) tables:", "DB: SRC, Table: B", "Item on index: 2", "DB: SRC, Table: E"}));
    // What failed is in error lines of the run log.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("[error]\tConvertSessionExecutor.Convert ConvertSession.ConfigOne(2) Exception")));
    const qsizetype failed =
        lines.indexOf(QStringLiteral("[error]\tConvertSessionExecutor.Convert GridDataConverter.Execute Exception"));
    // Keeps the start index failed - 1 below from becoming negative when the line is not found; an
    // ASSERT is needed here because it leaves the test at once.
    ASSERT_GT(failed, 0);
    EXPECT_EQ(
        lines.mid(failed - 1, 5),
        (QStringList{"[error]\tConvert Failed",
                     "[error]\tConvertSessionExecutor.Convert GridDataConverter.Execute Exception",
                     "[error]\tI/O error 32 ", "[error]\tPlease close data file if it is opened in other application.",
                     "[error]\t0 records committed before the failure."}));
    EXPECT_EQ(lines.filter(QStringLiteral("Set Value Error")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("Set Value Error")).value(0).startsWith(QStringLiteral("[error]\t")))
        << lines.join(u'\n').toStdString();
    // Only the two failures that end an item carry the "In ..." prefix with the failing step; the
    // refused value of B is not among them.
    EXPECT_EQ(
        log.Texts(QStringLiteral("error")).filter(QStringLiteral("In ")),
        (QStringList{"In ConvertSession.ConfigOne(2), no such table", "In GridDataConverter.Execute, I/O error 32 "}));

    EXPECT_EQ(batch.Calls, (QStringList{"Start", "ItemCount 5", "TotalRows 8"}));
    // The entry for C starts with a space because the item was added with an empty name. Failed
    // items get no row count, only a status and a destination.
    EXPECT_EQ(batch.Items, (QStringList{"A Success 2 rows -> TARGET", "B Partly 2 rows -> TARGET", " Failed -> TARGET",
                                        "D Success 4 rows -> TARGET", "E Failed -> TARGET"}));
    // A partly converted item does not count as converted at its source, so B is absent here. The
    // item map below is still told about B, but not about C and E, which failed outright.
    EXPECT_EQ(TestSourceSet(*session).ConvertedItems, (QStringList{"DB: SRC, Table: A", "DB: SRC, Table: D"}));
    EXPECT_EQ(TestItemMap(*session).AfterConvertCalls, (QList<int>{0, 1, 3}));
}

TEST_F(ExecutorTest, AStopDuringTheSecondItemEndsTheRunAfterIt)
{
    MakeSession(QStringLiteral("TableSetToTableSet"));
    for (const char* name : {"T1", "T2", "T3", "T4", "T5"})
        Add(QString::fromLatin1(name), 3);
    // The callback runs between rows, so the stop is requested once T2 has one converted row. The
    // total is then 3 rows of T1 plus 1 of T2, which makes 4, and T3 to T5 are neither converted
    // nor counted as failed.
    executor.SetProcessMessages([this] {
        if (TestSource(*session).Current == 1 && executor.Converter->Status->ConvertedRows == 1)
            executor.Stop();
    });
    EXPECT_TRUE(executor.Execute());

    const QStringList lines = RunLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Stopped")));
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("End Convert"))),
              (QStringList{"End Convert", "Total 5 tables", "Converted 2 tables", "Succeeded 1 tables",
                           "Failed (partly) 1 tables", "Failed (partly) tables:", "DB: SRC, Table: T2"}));
    EXPECT_EQ(executor.TotalRecords, 4);
    EXPECT_FALSE(executor.Stopped); // the next run starts unstopped
}

TEST_F(ExecutorTest, ARunStartedFromInsideARunIsRefused)
{
    MakeSession(QStringLiteral("TableToTable"));
    Add(QStringLiteral("ORDERS"), 2);
    QList<bool> inner;
    // The callback runs once for each of the two rows, so two nested calls are refused. The row
    // count at the end shows that the refusals did not disturb the outer run.
    executor.SetProcessMessages([&] { inner << executor.Execute(); });
    EXPECT_TRUE(executor.Execute());
    EXPECT_EQ(inner, (QList<bool>{false, false}));
    EXPECT_EQ(TestDest(*session).LastWriter->Rows.size(), 2);
}

// Many tables into one: the writer the first item starts always gets its
// AfterWork, and later items never write into a writer that did not start.
TEST_F(ExecutorTest, ASharedWriterIsAlwaysEndedAndNeverUsedUnstarted)
{
    // Reported for the items after a failed first one, which have no started writer to use.
    const QString notOpen =
        QStringLiteral("The shared data writer is not open: the first item failed before its writer started.");
    // One scenario: setup plants the fault, writerSteps lists the expected start and end of the
    // writer, and results holds one line per item reached. Empty writerSteps mean that no writer
    // was started at all.
    struct Case {
        const char* name;
        std::function<void(ExecutorTest&)> setup;
        QStringList writerSteps;
        QStringList results;
    };
    const Case cases[] = {
        {"clean",
         [](ExecutorTest&) {},
         {"BeforeWork #1", "AfterWork #1"},
         {"T1 Success 2 rows -> TARGET", "T2 Success 2 rows -> TARGET", "T3 Success 2 rows -> TARGET"}},
        {"stopped in the second item",
         [](ExecutorTest& t) {
             // The stop takes effect after the first row of T2, so T2 ends "Partly" with 1 row and
             // T3 is never added to the batch. The writer still gets its AfterWork, although the
             // item that would normally end it is not reached.
             t.executor.SetProcessMessages([&t] {
                 if (TestSource(*t.session).Current == 1)
                     t.executor.Stop();
             });
         },
         {"BeforeWork #1", "AfterWork #1"},
         {"T1 Success 2 rows -> TARGET", "T2 Partly 1 rows -> TARGET"}},
        {"last item not selectable",
         [](ExecutorTest& t) { TestSourceSet(*t.session).SelectFailures.insert(2, QStringLiteral("gone")); },
         {"BeforeWork #1", "AfterWork #1"},
         {"T1 Success 2 rows -> TARGET", "T2 Success 2 rows -> TARGET", " Failed -> TARGET"}},
        {"last item not readable",
         [](ExecutorTest& t) { TestSource(*t.session).MemoryReader(2).OpenError = QStringLiteral("locked"); },
         {"BeforeWork #1", "AfterWork #1"},
         {"T1 Success 2 rows -> TARGET", "T2 Success 2 rows -> TARGET", "T3 Failed -> TARGET"}},
        {"first item fails before its writer is made",
         [](ExecutorTest& t) { TestSource(*t.session).MemoryReader(0).OpenError = QStringLiteral("locked"); },
         {},
         {"T1 Failed -> TARGET", "T2 Failed -> TARGET", "T3 Failed -> TARGET"}},
        {"first item fails before its writer starts",
         [](ExecutorTest& t) { TestDest(*t.session).SetFields({"A"}); },
         {},
         {"T1 Failed -> TARGET", "T2 Failed -> TARGET", "T3 Failed -> TARGET"}},
        {"final commit fails",
         [](ExecutorTest& t) {
             // The shared writer is ended with the last item, so the failed commit is charged to
             // T3, while T1 and T2 keep their successes.
             TestDest(*t.session).SetupWriter = [](TTestWriter& w) {
                 w.AfterWorkError = QStringLiteral("commit failed");
             };
         },
         {"BeforeWork #1", "AfterWork #1"},
         {"T1 Success 2 rows -> TARGET", "T2 Success 2 rows -> TARGET", "T3 Failed -> TARGET"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so that the errors checked below come from this case only.
        TLogCapture caseLog;
        MakeSession(QStringLiteral("TableSetToTable"));
        for (const char* name : {"T1", "T2", "T3"})
            Add(QString::fromLatin1(name), 2);
        // The batch outputer lives as long as the fixture, so entries of the previous case have to
        // be dropped.
        batch.Items.clear();
        // Runs after the tables are added, because some cases plant an error in a table's reader
        // by its index.
        c.setup(*this);
        executor.SetBatchOutputer(&batch);
        EXPECT_TRUE(executor.Execute());

        EXPECT_EQ(WriterSteps(), c.writerSteps);
        // Zero is allowed as well, since a first item that cannot be read fails before a writer is
        // made.
        EXPECT_LE(TestDest(*session).WritersMade, 1);
        EXPECT_EQ(batch.Items, c.results);
        const QStringList errors = caseLog.Texts(QStringLiteral("error"));
        if (QString::fromLatin1(c.name).startsWith(u"first item")) {
            EXPECT_TRUE(errors.contains(QStringLiteral("In GridDataConverter.Execute, ") + notOpen))
                << errors.join(u'\n').toStdString();
        }
        if (QString::fromLatin1(c.name) == u"final commit fails") {
            EXPECT_TRUE(
                errors.contains(QStringLiteral("In GridDataConverter.Execute, DataWriter.AfterWork failed, the rows "
                                               "since the last commit were not written: commit failed")));
            // Two rows each from T1 and T2; the rows of T3 are left out because its commit failed.
            EXPECT_EQ(executor.TotalRecords, 4);
        }
        // The executor is reused by the next case. With the callback of the "stopped" case still
        // set, the later cases would stop in their second item too.
        executor.SetProcessMessages(nullptr);
    }
}

TEST_F(ExecutorTest, AFailedFinalCommitNeverLeavesTheItemASuccess)
{
    MakeSession(QStringLiteral("TableToTable"));
    Add(QStringLiteral("ORDERS"), 3);
    TestDest(*session).SetupWriter = [](TTestWriter& w) { w.AfterWorkError = QStringLiteral("log full"); };
    executor.SetBatchOutputer(&batch);
    // Execute returns true although the only item failed: the result tells that the run went
    // through its items, not that they succeeded.
    EXPECT_TRUE(executor.Execute());
    EXPECT_EQ(batch.Items, QStringList{"ORDERS Failed -> TARGET"});
    EXPECT_TRUE(TestSourceSet(*session).ConvertedItems.isEmpty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("[error]\tDataWriter.AfterWork failed, the rows since the last "
                                                   "commit were not written: log full")));
}

TEST_F(ExecutorTest, AStructureOnlyItemStartsFromACleanStatus)
{
    MakeSession(QStringLiteral("TableSetToTableSet"));
    Add(QStringLiteral("A"), 3);
    Add(QStringLiteral("B"), 3);
    // B is structure-only and follows an item that lost one of its 3 rows. If the status of A were
    // carried over, B would show "Partly" or 2 rows; it shows "Success 0 rows", and the single
    // writer made belongs to A.
    TestItemMap(*session).StructOnlyItems = {1};
    TestDest(*session).SetupWriter = [](TTestWriter& w) { w.FailWrite(2); };
    executor.SetBatchOutputer(&batch);
    EXPECT_TRUE(executor.Execute());
    EXPECT_EQ(batch.Items, (QStringList{"A Partly 2 rows -> TARGET", "B Success 0 rows -> TARGET"}));
    EXPECT_EQ(executor.TotalRecords, 2);
    EXPECT_EQ(TestDest(*session).WritersMade, 1);
}

TEST_F(ExecutorTest, TheWindowModeKeepsACopyAsTheRecentSession)
{
    MakeSession(QStringLiteral("TableToTable"));
    Add(QStringLiteral("ORDERS"), 1);
    session->Misc().ErrorsToAllow = 12;
    // Has to be alive during Execute, which keeps the recent copy only with GuiMode set.
    TestApp app;
    app.GuiMode = true;
    EXPECT_TRUE(executor.Execute());

    const QString recent = GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("recent.uld");
    // The default is an empty string, so a missing file or key fails the comparison with "12".
    EXPECT_EQ(TIniFile(recent).ReadString(QStringLiteral("Load"), QStringLiteral("ErrorsToAllow"), QString()),
              QStringLiteral("12"));
    EXPECT_EQ(session->FileName, QString()); // the session itself stays unsaved
    EXPECT_TRUE(log.Texts(QStringLiteral("debug")).filter(QStringLiteral("ErrorsToAllow=12")).size() == 1);
}

TEST_F(ExecutorTest, AnErrorOutsideTheItemsEndsTheRunWithFalse)
{
    TPlainOutputer plain;
    MakeSession(QStringLiteral("TableToTable"));
    Add(QStringLiteral("ORDERS"), 1);
    // Must follow MakeSession, which sets the log outputer. The executor needs a TConvertOutputer,
    // so the cast fails before an item is handled; the message goes to both this outputer and the
    // application log, and Execute returns false.
    executor.SetOutputer(&plain);
    EXPECT_FALSE(executor.Execute());
    const QString cast = QStringLiteral("Cast Error: TOutputer to TConvertOutputer, Real type: TPlainOutputer");
    EXPECT_EQ(plain.Lines, QStringList{cast});
    EXPECT_EQ(log.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("In TConvertSessionExecutor.Execute, ") + cast});
}

} // namespace
