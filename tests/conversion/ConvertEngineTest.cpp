/*
 * Runs the conversion engine on tables in memory and compares the rows written, the status events,
 * the log texts and the rejected-row files. Rows go from the reader of TTestSourceOptions through
 * TGridDataConverter to a TTestWriter, while the outputer turns each change of the status into a
 * text. TConvertItem joins source, destination and options by pointer, so a test can put a source
 * of its own in place. Run returns the text of an exception that ended the whole item; a failed
 * record shows only in the status, the events, the logs and the rejected rows. SetupWriter lets a
 * test plant failures in the writer before records reach it.
 */
#include "conversion/engine/UGridDataConverter.h"
#include "conversion/io/UBadFileCreator.h"
#include "conversion/session/UConvertItem.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace convert_test;

namespace {

// One item of a table in memory into a writer in memory, run by the engine
// with a recording outputer bound to its status.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // Rejected-row files go into the test's folder, where BadFile looks for them.
        source.BadFileFolder = dir.Path();
        // The item takes addresses and the converter takes the item's, so a field changed later,
        // such as misc.ErrorsToAllow, counts at the next run without being passed again.
        item.SourceOptions = &source;
        item.DestOptions = &dest;
        item.RowsSelectOptions = &rows;
        item.MiscOptions = &misc;
        converter.ConvertItem = &item;
        // Bound once for all runs of a test, so events pile up in the outputer until a test clears
        // them.
        outputer.Bind(converter.Status.get());
    }

    // A table "ORDERS" of n rows and the given columns, and a destination
    // with as many fields.
    void Table(int rowCount, const QStringList& columns = {"A", "B", "C"})
    {
        // A cell reads row.column, with rows counted from 1 and columns from 0: row 2 of three
        // columns is 2.0, 2.1, 2.2.
        source.AddTable(QStringLiteral("ORDERS"), columns, NumberedRows(rowCount, int(columns.size())));
        dest.SetFields(columns);
    }

    // Runs the item; the error that ended it, empty when it ran to its end.
    QString Run()
    {
        try {
            // A record that fails does not get here, as the engine handles it and goes on. What
            // comes out as an exception has ended the item.
            converter.Execute();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return QString();
    }

    TMemoryDataReader& Memory() { return source.MemoryReader(0); }
    // Needs a run that got as far as making a writer. It looks the writer up at each call, so ask
    // again after another run and do not keep the reference.
    TTestWriter& Writer() { return *dest.LastWriter; }
    // The newest rejected-row file of the table ORDERS; empty when there is none.
    QString BadFile() const { return NewestBadFile(dir); }
    // Takes the folder so that a case with a TestDir of its own can look there and not find files
    // of an earlier case.
    static QString NewestBadFile(const TestDir& folder)
    {
        const QStringList files = KeptBadFiles(folder.File(QStringLiteral("orders_bad.csv")));
        return files.isEmpty() ? QString() : files.last();
    }
    // The rejected rows, without the byte-order mark.
    QByteArray BadRows() const { return ReadFileBytes(BadFile()).mid(3); }
    TConvertStatus& Status() { return *converter.Status; }

    // The order matters when the fixture goes, as members are destroyed from the last up: the
    // outputer before the converter whose status it is bound to, and the converter before the item
    // and the options it points to.
    TestDir dir;
    TLogCapture log;
    TTestSourceOptions source;
    TTestDestOptions dest;
    TConvertRowsSelectOptions rows;
    TConvertMiscOptions misc;
    TConvertItem item;
    TGridDataConverter converter;
    TRecordingOutputer outputer;
};

TEST_F(EngineTest, ACleanItemCopiesEveryRowWithItsEventsInOrder)
{
    Table(3, {"ID", "NAME"});
    EXPECT_EQ(Run(), QString());

    // "Record n" carries the number of rows converted so far, and "End 3/3" the rows converted and
    // the total.
    EXPECT_EQ(outputer.Events, (QStringList{"Start 3", "Record 1", "Record 2", "Record 3", "End 3/3, 0 failed"}));
    EXPECT_EQ(Writer().Rows, NumberedRows(3, 2));
    EXPECT_EQ(Writer().BeforeWorkCount, 1);
    EXPECT_EQ(Writer().AfterWorkCount, 1);
    // Row indexes start at 1, so a run that skips nothing begins there.
    EXPECT_EQ(Memory().GotoCalls.last(), 1);
    EXPECT_FALSE(Memory().IsOpen); // closed at the end
    EXPECT_EQ(Status().SourceName, QStringLiteral("From Table: ORDERS"));
    EXPECT_EQ(Status().DestName, QStringLiteral("To Table: TARGET"));
    EXPECT_EQ(Status().ErrorMessage, QString());
    // The creator is started for a clean item as well, as the steps below show, but no file
    // remains when no row was rejected.
    EXPECT_EQ(BadFile(), QString());
    EXPECT_TRUE(log.Texts(QStringLiteral("error")).isEmpty());
    // The writer was given the source structure before the run.
    EXPECT_NE(Writer().SourceTableStruct, nullptr);

    const QStringList debug = log.Texts(QStringLiteral("debug"));
    QStringList steps;
    // Other debug texts are left out, so that the list below holds the outer steps of a run only.
    for (const QString& text : debug) {
        if (text.startsWith(u"TGridDataConverter.") || text.startsWith(u"SourceOptions.") ||
            text.startsWith(u"DestOptions.") || text.startsWith(u"CalcTotalRows"))
            steps << text;
    }
    // The order is what counts here: reader and writer both exist before the reader is opened, the
    // rows are counted once it is open, and BeforeWork has succeeded before the reader is moved to
    // its first row.
    EXPECT_EQ(steps, (QStringList{
                         "TGridDataConverter.Init ConvertItem.Prepare", "SourceOptions.PrepareConvert",
                         "SourceOptions.DataReader", "DestOptions.PrepareConvert", "DestOptions.DataWriter",
                         "TGridDataConverter.Init DataReader", "TGridDataConverter.Init DataWriter",
                         "TGridDataConverter.Init BadFileCreator", "TGridDataConverter.SetupNeedDebugOnRecordLevel: -1",
                         "TGridDataConverter.Init DataReader.Open",
                         "TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen",
                         "TGridDataConverter.Init BadFileCreator.StartCreate", "CalcTotalRows: 3",
                         "TGridDataConverter.StartConvert DataWriter.BeforeWork",
                         "TGridDataConverter.StartConvert DataReader.GotoIndex", "TGridDataConverter.StartConvert Done",
                         "TGridDataConverter.EndConvert DataWriter.AfterWork", "TGridDataConverter.EndConvert Done"}));
}

TEST_F(EngineTest, AnUnknownOrEmptyCountBecomesTheRealCountOfACleanRun)
{
    struct Case {
        int rows;
        // Whether the reader can tell its row count before the rows are read.
        bool known;
        QStringList events;
    };
    // An unknown count starts as -1, and at the end of a clean run the rows converted take its
    // place: two rows give Start -1 and then End 2/2. For an empty table the two kinds of reader
    // differ in their Start event only.
    const Case cases[] = {
        {2, false, {"Start -1", "Record 1", "Record 2", "End 2/2, 0 failed"}},
        {0, false, {"Start -1", "End 0/0, 0 failed"}},
        {0, true, {"Start 0", "End 0/0, 0 failed"}},
    };
    for (const Case& c : cases) {
        TTestSourceOptions fresh;
        fresh.BadFileFolder = dir.Path();
        fresh.AddTable(QStringLiteral("ORDERS"), {"A"}, NumberedRows(c.rows, 1)).Reader->RowCountKnown = c.known;
        dest.SetFields({"A"});
        item.SourceOptions = &fresh;
        outputer.Events.clear();
        EXPECT_EQ(Run(), QString());
        EXPECT_EQ(outputer.Events, c.events) << c.rows << c.known;
        EXPECT_EQ(BadFile(), QString());
        // fresh ends with this pass of the loop, so the item must not go on pointing at it.
        item.SourceOptions = &source;
    }
}

// A failure in row 2 of three, by kind: what the status says, what was
// written and what went to the rejected-row file.
TEST_F(EngineTest, RecordFailuresEndTheRecordWithTheirTextsAndRejectedRows)
{
    struct Case {
        const char* kind;
        QString errorMessage;
        QList<QStringList> written;
        QByteArray badRows;
    };
    // The notice goes out after the last record, when the reader stands one past the three rows,
    // hence index 4.
    const QString notice = QStringLiteral("On record index 4, Please see the Bad File: ");
    // Rows count from 1 and columns from 0, so "Col: 2 [C]" is the third column. A failed read
    // leaves no whole row to reject, so its bad rows are empty; after a failed set or write the
    // row as read goes to the file. Row 3 is written in each case, as one failed record does not
    // end the item.
    const Case cases[] = {
        {"read",
         QStringLiteral("Read Data Error, at:  Row 2\r\ncannot read B"),
         {{"1.0", "1.1", "1.2"}, {"3.0", "3.1", "3.2"}},
         QByteArray()},
        {"set",
         QStringLiteral("Set Value Error, at  Row 2, Col: 2 [C], Value: 2.2\r\ncannot set C"),
         {{"1.0", "1.1", "1.2"}, {"3.0", "3.1", "3.2"}},
         "\"2.0\",\"2.1\",\"2.2\"\r\n"},
        {"write",
         QStringLiteral("Write Data Error, at:  Row 2\r\n"
                        "Col: 0  Value: 2.0  Length: 3\r\n"
                        "Col: 1  Value: 2.1  Length: 3\r\n"
                        "Col: 2  Value: 2.2  Length: 3\r\n"
                        "\r\nduplicate key"),
         {{"1.0", "1.1", "1.2"}, {"3.0", "3.1", "3.2"}},
         "\"2.0\",\"2.1\",\"2.2\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestDir caseDir;
        TTestSourceOptions caseSource;
        caseSource.BadFileFolder = caseDir.Path();
        caseSource.AddTable(QStringLiteral("ORDERS"), {"A", "B", "C"}, NumberedRows(3, 3));
        dest.SetFields({"A", "B", "C"});
        const QString kind = QString::fromLatin1(c.kind);
        // Table 0, row 2, column 1, which is B.
        if (kind == u"read")
            caseSource.FailRead(0, 2, 1, QStringLiteral("cannot read B"));
        // The function refers to kind, a local of this pass, so it serves the run below only and
        // the next pass sets a new one.
        dest.SetupWriter = [&](TTestWriter& w) {
            if (kind == u"set")
                w.FailSetValue(2, 2, QStringLiteral("cannot set C"));
            if (kind == u"write")
                w.FailWrite(2, QStringLiteral("duplicate key"));
        };
        item.SourceOptions = &caseSource;
        outputer.Events.clear();

        EXPECT_EQ(Run(), QString());
        EXPECT_EQ(Writer().Rows, c.written);
        EXPECT_EQ(Status().ErrorCount, 1);
        // Counts the rows written, not those tried, so two of the three.
        EXPECT_EQ(Status().ConvertedRows, 2);
        EXPECT_EQ(Status().TotalRows, 3); // not fixed: a record failed

        const QString badFile = NewestBadFile(caseDir);
        // A failed record still reports progress, with the count unchanged: row 1 gives Record 1,
        // row 2 its error and Record 1 again, and row 3 gives Record 2.
        QStringList expected{"Start 3", "Record 1", QStringLiteral("Error: ") + c.errorMessage, "Record 1", "Record 2"};
        if (c.badRows.isEmpty()) {
            EXPECT_EQ(badFile, QString()); // a read failure rejects no row
            // With no rejected row there is no notice about a file, so the text of the record is
            // still the latest error.
            EXPECT_EQ(Status().ErrorMessage, c.errorMessage);
        } else {
            // The whole file is compared, so the byte-order mark may stand once, at the start,
            // before the rejected row.
            EXPECT_EQ(ReadFileBytes(badFile), QByteArray("\xEF\xBB\xBF") + c.badRows);
            expected << QStringLiteral("Error: ") + notice + badFile + u'.';
        }
        expected << QStringLiteral("End 2/3, 1 failed");
        EXPECT_EQ(outputer.Events, expected);
        item.SourceOptions = &source;
    }
}

// The run log and the rejected-row file tell a NULL from an empty text, as
// a copy of the rejected rows back into a table must.
TEST_F(EngineTest, ANullIsLoggedAsNullAndRejectedAsAnEmptyFieldApartFromAnEmptyText)
{
    // A null QString stands for NULL, and the empty literal is a text of length 0 that is not
    // null. The last cell is the word NULL between spaces, which must not be taken for a NULL
    // either.
    const QList<QStringList> table{{"1", QString(), QStringLiteral(""), QStringLiteral(" NULL ")}};
    // In the write message the NULL and the text " NULL " both read NULL and are told apart by
    // their length: 0 for the real one, 4 for the text, which is trimmed for the log.
    const struct {
        const char* kind;
        QString errorMessage;
    } cases[] = {
        {"set", QStringLiteral("Set Value Error, at  Row 1, Col: 1 [B], Value: NULL\r\ncannot set B")},
        {"write", QStringLiteral("Write Data Error, at:  Row 1\r\n"
                                 "Col: 0  Value: 1  Length: 1\r\n"
                                 "Col: 1  Value: NULL  Length: 0\r\n"
                                 "Col: 2  Value:   Length: 0\r\n"
                                 "Col: 3  Value: NULL  Length: 4\r\n"
                                 "\r\nrefused")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TestDir caseDir;
        TTestSourceOptions caseSource;
        caseSource.BadFileFolder = caseDir.Path();
        caseSource.AddTable(QStringLiteral("ORDERS"), {"A", "B", "C", "D"}, table);
        dest.SetFields({"A", "B", "C", "D"});
        const bool set = QByteArray(c.kind) == "set";
        // The flag is captured by value, as this function stays in dest after the pass that set
        // it.
        dest.SetupWriter = [set](TTestWriter& w) {
            if (set)
                w.FailSetValue(1, 1, QStringLiteral("cannot set B"));
            else
                w.FailWrite(1, QStringLiteral("refused"));
        };
        item.SourceOptions = &caseSource;
        outputer.Events.clear();

        EXPECT_EQ(Run(), QString());
        EXPECT_EQ(Status().ErrorCount, 1);
        EXPECT_TRUE(outputer.Events.contains(QStringLiteral("Error: ") + c.errorMessage))
            << outputer.Events.join(u'\n').toStdString();
        // In the file a NULL is a field without quotes and an empty text is a pair of quotes, so
        // the row becomes "1",,""," NULL ". Here the spaces of the last cell are kept.
        EXPECT_EQ(ReadFileBytes(NewestBadFile(caseDir)), QByteArray("\xEF\xBB\xBF\"1\",,\"\",\" NULL \"\r\n"));
        item.SourceOptions = &source;
    }
    dest.SetupWriter = nullptr;
}

// 60 rows whose every write fails: how far the item gets by ErrorsToAllow.
TEST_F(EngineTest, TheErrorLimitEndsTheItemBeforeTheRecordAfterItIsExceeded)
{
    struct Case {
        int errorsToAllow;
        int recordsTried;
        QString message;
    };
    // Zero means no limit, so all 60 rows are tried. Any other limit may be reached but not
    // passed: with 1 the second failure ends the item, with 50 the fifty-first.
    const Case cases[] = {
        {0, 60, QString()},
        {1, 2, QStringLiteral("Maxinum error count (1) exceeded. ")},
        {50, 51, QStringLiteral("Maxinum error count (50) exceeded. ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorsToAllow);
        // A capture for each case, so that the message of one limit is not counted among the texts
        // of the next.
        TLogCapture caseLog;
        TTestSourceOptions caseSource;
        caseSource.BadFileFolder = dir.Path();
        caseSource.AddTable(QStringLiteral("ORDERS"), {"A"}, NumberedRows(60, 1));
        dest.SetFields({"A"});
        dest.SetupWriter = [](TTestWriter& w) {
            for (int r = 1; r <= 60; ++r)
                w.FailWrite(r, QStringLiteral("refused"));
        };
        item.SourceOptions = &caseSource;
        misc.ErrorsToAllow = c.errorsToAllow;
        outputer.Events.clear();

        // Passing the limit is not an error of the item: nothing is thrown, and the End event
        // still comes.
        EXPECT_EQ(Run(), QString());
        // The writer counts the records it was handed, those it refused included, so this is where
        // the engine stopped trying.
        EXPECT_EQ(Writer().RecordCount, c.recordsTried);
        EXPECT_EQ(Status().ErrorCount, c.recordsTried);
        EXPECT_EQ(Status().Message, c.message);
        const QStringList messages = outputer.Events.filter(QStringLiteral("Message: "));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            EXPECT_EQ(messages, QStringList{QStringLiteral("Message: ") + c.message});
            EXPECT_EQ(caseLog.Texts(QStringLiteral("info")), QStringList{c.message});
            // The message comes after the last record, before the notice and the end.
            const int at = int(outputer.Events.indexOf(messages.first()));
            EXPECT_TRUE(outputer.Events[at - 1].startsWith(u"Record "));
            EXPECT_TRUE(outputer.Events[at + 1].contains(u"Please see the Bad File: "));
        }
        EXPECT_TRUE(outputer.Events.last().startsWith(u"End "));
        item.SourceOptions = &source;
    }
}

TEST_F(EngineTest, TheErrorLogTakesFiveFailuresAnItemAndTheWriteTraceTwenty)
{
    // 19 read failures, then only write failures: the read failures count
    // toward the twenty write-trace lines as well.
    Table(40, {"A"});
    // Rows 1 to 19 fail as they are read and do not reach the writer, though it is told to refuse
    // all 40. The write failures are thus rows 20 to 40, and 19 and 21 make the 40 errors.
    for (int r = 1; r <= 19; ++r)
        source.FailRead(0, r, 0, QStringLiteral("read %1").arg(r));
    dest.SetupWriter = [](TTestWriter& w) {
        for (int r = 1; r <= 40; ++r)
            w.FailWrite(r, QStringLiteral("write %1").arg(r));
    };
    EXPECT_EQ(Run(), QString());
    EXPECT_EQ(Status().ErrorCount, 40);

    // The first five failures, here all of them reads, use up the item's share. The notice about
    // the file does not count toward it and is logged after them.
    EXPECT_EQ(log.Texts(QStringLiteral("error")),
              (QStringList{"read 1", "read 2", "read 3", "read 4", "read 5",
                           QStringLiteral("Please see the Bad File: ") + BadFile() + u'.'}));
    const QStringList trace = log.Texts(QStringLiteral("debug")).filter(QStringLiteral("DataWriter.Write"));
    // Row 20 is the twentieth error and the first failed write, so it gets the only trace line
    // left. Row 21 passes the limit and brings the closing line, and rows 22 to 40 leave no trace.
    EXPECT_EQ(trace, (QStringList{"TGridDataConverter.ConvertOneRecord DataWriter.Write  Row 20: write 20",
                                  "TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"}));

    // The next item logs its own first five again.
    TLogCapture second;
    // Drops the old table with its planted read failures, so that the new one becomes table 0.
    source.Tables.clear();
    Table(3, {"A"});
    dest.SetupWriter = [](TTestWriter& w) {
        for (int r = 1; r <= 3; ++r)
            w.FailWrite(r, QStringLiteral("again %1").arg(r));
    };
    EXPECT_EQ(Run(), QString());
    // Only the first three texts are compared, as the notice about the rejected rows follows them.
    EXPECT_EQ(second.Texts(QStringLiteral("error")).mid(0, 3), (QStringList{"again 1", "again 2", "again 3"}));
    EXPECT_EQ(second.Texts(QStringLiteral("debug")).filter(QStringLiteral("DataWriter.Write ")).size(), 3);
}

TEST_F(EngineTest, ARowsSelectionLoadsARangeAfterTheSkippedRows)
{
    struct Case {
        QString loadRowsType;
        int loadRows;
        int skipRows;
        bool countKnown;
        QList<int> written; // row numbers
        QString error;
        // Tells a reader that knows its count only once it is open. It has a default because just
        // two cases set it.
        bool countsOnOpen = false;
    };
    // The type is matched without regard to case. With "part", loadRows is an upper bound after
    // the skipped rows: 5 rows after 8 of 10 are rows 9 and 10. With "All" both numbers are
    // ignored. Skipping as many rows as there are is already an error, since nothing would be left
    // to load.
    const Case cases[] = {
        {"part", 3, 2, true, {3, 4, 5}, {}},
        {"PART", 5, 8, true, {9, 10}, {}},
        {"All", 3, 2, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
        {"Part", 4, 3, false, {4, 5, 6, 7}, {}},
        {"part", 5, 10, true, {}, QStringLiteral("Error: Skip rows (10) >= Total rows (10)")},
        // A reader that cannot tell its count is not checked.
        {"part", 5, 10, false, {}, {}},
        // A reader that counts as it opens is checked then.
        {"part", 5, 10, true, {}, QStringLiteral("Error: Skip rows (10) >= Total rows (10)"), true},
        {"part", 5, 8, true, {9, 10}, {}, true},
        // A negative count skips nothing.
        {"part", 3, -3, true, {1, 2, 3}, {}},
        {"part", 3, -3, false, {1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.loadRowsType + QStringLiteral(" %1/%2").arg(c.loadRows).arg(c.skipRows)).toStdString());
        TTestSourceOptions caseSource;
        caseSource.BadFileFolder = dir.Path();
        // The reader is set up through this reference before the run, as the engine asks for the
        // count while it prepares.
        TMemoryDataReader& reader = *caseSource.AddTable(QStringLiteral("ORDERS"), {"A"}, NumberedRows(10, 1)).Reader;
        reader.RowCountKnown = c.countKnown;
        reader.CountsOnOpen = c.countsOnOpen;
        dest.SetFields({"A"});
        dest.SetupWriter = nullptr;
        item.SourceOptions = &caseSource;
        rows.LoadRowsType = c.loadRowsType;
        rows.LoadRows = c.loadRows;
        rows.SkipRows = c.skipRows;

        EXPECT_EQ(Run(), c.error);
        if (!c.error.isEmpty())
            continue;
        // The expected rows are built from their numbers: row 3 of a table with one column is the
        // single cell 3.0.
        QList<QStringList> expected;
        for (int r : c.written)
            expected << QStringList{QStringLiteral("%1.0").arg(r)};
        EXPECT_EQ(Writer().Rows, expected);
        // The total is that of the selection and not of the table: 3 rows after 2 of 10 give 3,
        // and 5 rows after 8 give 2. It holds for a reader without a count too, as the run was
        // clean.
        EXPECT_EQ(Status().TotalRows, int(c.written.size()));
        item.SourceOptions = &source;
    }
}

TEST_F(EngineTest, AStopBetweenRecordsEndsTheItemAndKeepsItsTotal)
{
    Table(5, {"A"});
    // The engine calls this between records, so a stop asked for here takes effect before the next
    // row: rows 1 and 2 are written, and row 3 is not.
    converter.ProcessMessages = [&] {
        if (Status().ConvertedRows == 2)
            converter.Stop();
    };
    EXPECT_EQ(Run(), QString());
    // A stopped item still gets its End event, and the total stays at 5, so the output shows that
    // rows were left.
    EXPECT_EQ(outputer.Events, (QStringList{"Start 5", "Record 1", "Record 2", "End 2/5, 0 failed"}));
    EXPECT_EQ(Writer().Rows.size(), 2);
    EXPECT_EQ(Writer().AfterWorkCount, 1); // its rows are committed
    EXPECT_TRUE(converter.IsStopped());

    // The next item starts unstopped.
    converter.ProcessMessages = nullptr;
    // The same converter and item run again from the first row, so the stop must not outlast the
    // run it was asked for in.
    EXPECT_EQ(Run(), QString());
    EXPECT_FALSE(converter.IsStopped());
    EXPECT_EQ(Status().ConvertedRows, 5);
}

TEST_F(EngineTest, AWriterWithFewerFieldsThanColumnsFailsBeforeTheFirstRecord)
{
    Table(3, {"A", "B", "C"});
    dest.SetFields({"A", "B"});
    // Three columns against two fields would leave a column without a place, so the item is
    // refused as a whole.
    EXPECT_EQ(Run(), QStringLiteral("ReadColumnCount: 3 > WriteColumnCount: 2, SourceOptions.SelectedColumnCount: 3, "
                                    "SourceOptions.OriginColumnCount: 3. "));
    // The widths are compared before the start is announced, so there is no Start event and no
    // record, and the reader is closed again.
    EXPECT_TRUE(outputer.Events.isEmpty());
    EXPECT_EQ(Writer().RecordCount, 0);
    EXPECT_FALSE(Memory().IsOpen);

    // More fields than columns is accepted.
    dest.SetFields({"A", "B", "C", "D"});
    EXPECT_EQ(Run(), QString());
    // Nothing is read for field D, so it stays null in the row written.
    EXPECT_EQ(Writer().Rows.first(), (QStringList{"1.0", "1.1", "1.2", QString()}));
}

TEST_F(EngineTest, AFailingBeforeWorkIsReportedAndEndsTheItem)
{
    Table(3, {"A"});
    // The failure comes when the writer prepares its work, before a row is handed to it.
    dest.SetupWriter = [](TTestWriter& w) { w.BeforeWorkError = QStringLiteral("no transaction"); };
    EXPECT_EQ(Run(), QStringLiteral("no transaction"));
    // The start was announced before BeforeWork was called, so Start 3 stands here without an End.
    // The index is 1 because no record has been passed yet.
    EXPECT_EQ(outputer.Events, (QStringList{"Start 3", "Error: On record index 1, no transaction"}));
    EXPECT_EQ(log.Texts(QStringLiteral("error")), QStringList{"no transaction"});
    EXPECT_FALSE(Memory().IsOpen);
    // AfterWork is where the rows are committed, and without a successful BeforeWork there is
    // nothing to commit.
    EXPECT_EQ(Writer().AfterWorkCount, 0);
}

TEST_F(EngineTest, AFailingFinalCommitFailsTheItemAndSaysTheRowsWereNotWritten)
{
    Table(3, {"A"});
    // The three rows are accepted one by one and the failure comes at the very end, so no record
    // counts as failed and the item as a whole has to.
    dest.SetupWriter = [](TTestWriter& w) { w.AfterWorkError = QStringLiteral("commit failed"); };
    // The caller gets the longer text, which says what became of the rows, while the event and the
    // error log carry the writer's own words.
    EXPECT_EQ(Run(), QStringLiteral("DataWriter.AfterWork failed, the rows since the last commit were not written: "
                                    "commit failed"));
    // The reader stands one past the third row by now, hence index 4.
    EXPECT_EQ(outputer.Events.last(), QStringLiteral("Error: On record index 4, commit failed"));
    EXPECT_FALSE(outputer.Events.join(u'\n').contains(u"End ")); // no end of a successful item
    // Logged once, although the error also leaves the engine as an exception.
    EXPECT_EQ(log.Texts(QStringLiteral("error")), QStringList{"commit failed"});
    EXPECT_FALSE(Memory().IsOpen);
}

} // namespace
