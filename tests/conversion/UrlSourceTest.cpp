/*
 * Downloads from a local test server through TFileDownloader and checks the bytes on disk, the
 * calls the progress monitor received and the files left in the folder. The fixture connects the
 * monitor to the downloader once, so a test serves a path, downloads it and then reads the
 * recorded calls. A hook in the monitor lets a test act in the middle of a transfer. The
 * FileSourceOptions tests need no server: they write small session or csv files, or set values
 * directly, and check what the csv source options make of them.
 */
#include "conversion/io/UFileDownloader.h"
#include "conversion/io/UProgressMonitor.h"

#include "FileTestKit.h"
#include "HttpTestServer.h"
#include "TestUtil.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace file_test;

namespace {

// Every call a downloader makes, as text ("SetTotal 100", "Progress 5").
class TRecordingMonitor : public TProgressMonitor {
    LVX_CLASS(TRecordingMonitor)
public:
    // Calls and message texts share one list, so a test can check their order against each other.
    // SetNotify leaves no entry.
    QStringList Events;
    // Holds the values given to Progress, not those given to SetPosition. The closing jump to the
    // total is therefore missing here and has to be looked up in Events.
    QList<int> Positions;
    QString Message;
    // Runs inside Progress after the position is stored, so the position that triggers a stop is
    // already on record.
    std::function<void(int)> OnProgress;

    void SetTotal(int total) override { Events << QStringLiteral("SetTotal %1").arg(total); }
    void Progress(int position) override
    {
        Events << QStringLiteral("Progress %1").arg(position);
        Positions << position;
        if (OnProgress)
            OnProgress(position);
    }
    void SetPosition(int position) override { Events << QStringLiteral("SetPosition %1").arg(position); }
    void Reset() override { Events << QStringLiteral("Reset"); }
    void SetNotify(const QString&) override {}
    void SetMessage(const QString& text) override
    {
        Message = text;
        Events << text;
    }
};

class UrlSourceTest : public ::testing::Test {
protected:
    // The monitor is handed over by address. It is declared before the downloader, so it is
    // destroyed after it and the address stays valid for the downloader's whole life.
    UrlSourceTest() { downloader.SetProgressMonitor(&monitor); }

    // The names in the test folder, to see that no temporary file stays.
    QStringList FolderEntries() const
    {
        // Hidden files are listed too, so a leftover whose name begins with a dot would show up.
        // Subfolders are not listed.
        return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    HttpTestServer server;
    TestDir dir;
    TRecordingMonitor monitor;
    TFileDownloader downloader;
};

TEST_F(UrlSourceTest, AKnownLengthDownloadsIntoANewFolderAndEndsOnTheWholeLength)
{
    // 9 bytes of header plus 200000 make 200009, so the recorded calls should begin with Reset and
    // "SetTotal 200009" and end with "SetPosition 200009" and the closing message.
    const QByteArray body = QByteArray("id,name\r\n") + QByteArray(200000, 'x');
    server.Serve("/data/report.csv", HttpTestReply::Text(body));
    // Neither new nor folder exists yet; the download has to create both.
    const QString target = dir.File(QStringLiteral("new/folder/report.csv"));

    EXPECT_TRUE(downloader.Download(server.Url(QStringLiteral("/data/report.csv")), target));

    EXPECT_EQ(ReadFileBytes(target), body);
    EXPECT_EQ(downloader.ContentLength, body.size());
    const QString total = QString::number(body.size());
    // With fewer than four events the first pair and the last pair compared below would overlap.
    ASSERT_GE(monitor.Events.size(), 4);
    EXPECT_EQ(monitor.Events.mid(0, 2), (QStringList{QStringLiteral("Reset"), QStringLiteral("SetTotal ") + total}));
    EXPECT_EQ(monitor.Events.mid(monitor.Events.size() - 2),
              (QStringList{QStringLiteral("SetPosition ") + total, QStringLiteral("Download Complete.")}));
    // Equal neighbours pass as well: a position may be repeated but must not fall back.
    EXPECT_TRUE(std::is_sorted(monitor.Positions.begin(), monitor.Positions.end()));
    EXPECT_EQ(monitor.Positions.last(), body.size());
}

TEST_F(UrlSourceTest, ChunkedDataClimbsByFivesToNinetyFiveThenSwingsAndEndsOnAHundred)
{
    // Qt tells the progress about every tenth of a second: a slow answer.
    const QByteArray body = QByteArray(200, 'c');
    server.Serve("/chunked.csv", HttpTestReply::Chunked(body, 4, 12));
    const QString target = dir.File(QStringLiteral("chunked.csv"));

    EXPECT_TRUE(downloader.Download(server.Url(QStringLiteral("/chunked.csv")), target));

    EXPECT_EQ(ReadFileBytes(target), body);
    EXPECT_EQ(downloader.TransferEncoding, QStringLiteral("chunked"));
    EXPECT_FALSE(downloader.HasKnownLength());
    // Without a known length the scale is a fixed 100 instead of the 200 bytes of the body.
    EXPECT_EQ(monitor.Events.value(1), QStringLiteral("SetTotal 100"));
    ASSERT_GE(monitor.Positions.size(), 3);
    int expected = 0;
    // The assignment inside the check moves expected along, so a position is compared with the
    // successor of the one before it: 5, then 10, then 15. A skipped or repeated step fails here
    // and at the positions that follow.
    for (int position : monitor.Positions)
        EXPECT_EQ(position, expected = TFileDownloader::NextPseudoPosition(expected));
    EXPECT_EQ(monitor.Events.mid(monitor.Events.size() - 2),
              (QStringList{QStringLiteral("SetPosition 100"), QStringLiteral("Download Complete.")}));

    // The transfer may end before the swing begins, so the sequence is also computed directly.
    // Step 16 gives 80 and step 19 gives 95; after that it falls to 85 and circles through 85, 90
    // and 95. It does not reach 100 by itself, which is why the end is set with SetPosition.
    QList<int> climb;
    for (int i = 0, position = 0; i < 23; ++i)
        climb << (position = TFileDownloader::NextPseudoPosition(position));
    EXPECT_EQ(climb.mid(15), (QList<int>{80, 85, 90, 95, 85, 90, 95, 85}));
}

TEST_F(UrlSourceTest, AFailedOrStoppedDownloadLeavesTheSaveToFileAsItWas)
{
    const QString target = dir.File(QStringLiteral("kept.csv"));
    WriteBytes(target, "the earlier download\r\n");

    server.Serve("/missing.csv", HttpTestReply::Text("no such file", 404));
    // A bad status surfaces as an error whose text carries the code, whereas a stopped download,
    // further down, just returns false.
    const QString missing = ErrorOf([&] { downloader.Download(server.Url(QStringLiteral("/missing.csv")), target); });
    EXPECT_TRUE(missing.contains(QStringLiteral("404"))) << missing.toStdString();
    EXPECT_EQ(monitor.Message, QStringLiteral("Download Failed."));
    EXPECT_EQ(monitor.Positions.last(), 0);
    EXPECT_EQ(ReadFileBytes(target), QByteArray("the earlier download\r\n"));

    // Stopped in the middle of the transfer, as the Stop button does.
    server.Serve("/slow.csv", HttpTestReply::Chunked(QByteArray(400, 's'), 4, 5));
    // Zero is passed over because a failed or stopped download itself reports Progress 0 at the
    // end. Stop is called from within the downloader's own progress call, so it has to work while
    // Download is still running.
    monitor.OnProgress = [&](int position) {
        if (position > 0)
            downloader.Stop();
    };
    EXPECT_FALSE(downloader.Download(server.Url(QStringLiteral("/slow.csv")), target));
    EXPECT_EQ(monitor.Message, QStringLiteral("Download Stopped."));
    EXPECT_EQ(monitor.Positions.last(), 0);
    EXPECT_EQ(ReadFileBytes(target), QByteArray("the earlier download\r\n"));
    // Partial data left under another name would appear here as a second entry.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("kept.csv")});

    // The downloader serves the next download.
    monitor.OnProgress = nullptr;
    // The hook had to be cleared first, or it would stop this transfer too. The earlier stop must
    // not carry over, and now the old content is replaced.
    server.Serve("/fresh.csv", HttpTestReply::Text("fresh\r\n"));
    EXPECT_TRUE(downloader.Download(server.Url(QStringLiteral("/fresh.csv")), target));
    EXPECT_EQ(ReadFileBytes(target), QByteArray("fresh\r\n"));
}

TEST_F(UrlSourceTest, AnHttpsAddressInCapitalsIsFetchedOverTls)
{
    HttpTestServer tls(HttpTestServer::TKind::Https);
    // Has to stay in scope during the download, since the test server's certificate is accepted
    // through it.
    TrustTestCertificate trust;
    tls.Serve("/secure.csv", HttpTestReply::Text("a,b\r\n"));
    QString url = tls.Url(QStringLiteral("/secure.csv"));
    // The replacement touches the scheme alone; host, port and path keep their case.
    url.replace(QStringLiteral("https://"), QStringLiteral("HTTPS://"));
    EXPECT_TRUE(downloader.Download(url, dir.File(QStringLiteral("secure.csv"))));
    EXPECT_EQ(ReadFileBytes(dir.File(QStringLiteral("secure.csv"))), QByteArray("a,b\r\n"));
}

TEST(FileSourceOptions, KeysRoundTripTheLegacyDataFileIsReadOnlyWhenSourceFileIsEmpty)
{
    TestDir dir;
    const QString session = dir.File(QStringLiteral("job.ulx"));
    // Columns are counted from one in the file and from zero in memory, with their order kept: 2|1
    // becomes 1, 0.
    WriteBytes(session, "[Load]\r\nDataFile=/old/orders.csv\r\nColumns=2|1\r\n");
    TTestCsvSourceOptions options;
    options.LoadFromFile(session, QStringLiteral("Load"));
    EXPECT_EQ(options.SourceFile, QStringLiteral("/old/orders.csv"));
    EXPECT_EQ(options.BaseName, QStringLiteral("orders"));
    EXPECT_EQ(options.SelectedColumns.Items(), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));

    // The address contains a second equals sign, which has to survive being written to the ini
    // file and read back. Setting it does not displace the file path.
    options.SourceUrl = QStringLiteral("https://example.com/orders.csv?day=1");
    options.SaveToFile(session, QStringLiteral("Load"));
    const TMyIniFile ini(session);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceFile"), QString()),
              QStringLiteral("/old/orders.csv"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceUrl"), QString()),
              QStringLiteral("https://example.com/orders.csv?day=1"));

    // With both keys present SourceFile wins. A new options object is used so that nothing from
    // the first load can show through.
    WriteBytes(session, "[Load]\r\nSourceFile=/new/items.csv\r\nDataFile=/old/orders.csv\r\n");
    TTestCsvSourceOptions loaded;
    loaded.LoadFromFile(session, QStringLiteral("Load"));
    EXPECT_EQ(loaded.GetDataFile(), QStringLiteral("/new/items.csv"));
    EXPECT_EQ(loaded.GetItemName(), QStringLiteral("items.csv"));
    EXPECT_EQ(loaded.GetSourceDesc(), QStringLiteral("/new/items.csv"));
}

TEST(FileSourceOptions, ParamsAndTheSameTestFollowTheAddressOfASingleItemAndTheFileWithoutOne)
{
    TTestCsvSourceOptions a;
    TTestCsvSourceOptions b;
    a.SetParam(QStringLiteral("URL"), QStringLiteral("http://h/a.csv"));
    a.SetParam(QStringLiteral("DataFile"), QStringLiteral("ignored"));
    a.SetDataFile(QStringLiteral("/tmp/a.csv"));
    // Parameter names are matched without regard to case, and an unknown name gives an empty text.
    EXPECT_EQ(a.GetParam(QStringLiteral("Url")), QStringLiteral("http://h/a.csv"));
    EXPECT_EQ(a.GetParam(QStringLiteral("DATAFILE")), QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(a.GetParam(QStringLiteral("other")), QString());
    EXPECT_EQ(a.GetSourceDesc(), QStringLiteral("http://h/a.csv"));

    b.SetDataFile(QStringLiteral("/tmp/other.csv"));
    b.SourceUrl = a.SourceUrl;
    EXPECT_TRUE(a.IsSame(b)) << "one address, another download file";
    b.SourceUrl = QStringLiteral("http://h/b.csv");
    EXPECT_FALSE(a.IsSame(b));
    a.SourceUrl.clear();
    EXPECT_FALSE(a.IsSame(b)) << "without an address the files differ";
    // Addresses and files still differ at this point, but with a set type they no longer matter.
    a.SetType = b.SetType = QStringLiteral("SetTypeNToN");
    EXPECT_TRUE(a.IsSame(b)) << "items of a set: only the column selections count";
    a.SelectColumn(1);
    EXPECT_FALSE(a.IsSame(b));
}

TEST(FileSourceOptions, TheStructureTakesEveryColumnWithTheTypeItsSampleShowsAndAnAddressWaitsForItsFile)
{
    TestDir dir;
    TTestCsvSourceOptions options;
    options.SetDataFile(dir.File(QStringLiteral("orders.csv")));
    options.SourceUrl = QStringLiteral("http://example.com/orders.csv");
    options.AfterLoad(); // not downloaded yet: nothing to read
    EXPECT_EQ(options.OriginColumnCount(), 0);

    WriteBytes(options.SourceFile, "ID,PRICE,DAY,NAME\r\n1,2.5,2020-01-31,Ann\r\n2,3.25,2020-02-01,Bob\r\n");
    options.AfterLoad();
    // One column is picked on purpose: after the refresh the count is 4, not 1.
    options.SelectColumn(2);
    options.RefreshTableStruct();
    EXPECT_EQ(options.SelectedColumnCount(), 4);
    // Names come from the header line, types from the values beneath it: 1 and 2 give an integer,
    // 2.5 and 3.25 a float, the dates a date-time and the names a string.
    EXPECT_EQ(options.TableStruct().GetFieldTypeList().Items(),
              (QStringList{"ID=ftInteger", "PRICE=ftFloat", "DAY=ftDateTime", "NAME=ftString"}));
}

} // namespace
