/*
 * Runs the program as its command line does, from a web address to a finished csv copy. A local
 * HTTP server offers the file, a session file names the address, the download path and the copy,
 * and the process arguments point the program at that session and a log. The tests then judge the
 * exit code, both files and the order of the log lines.
 */
#include "core/app/UApp.h"

#include "FileTestKit.h"
#include "HttpTestServer.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace file_test;

namespace {

class FileSourceCmdLineTest : public ::testing::Test {
protected:
    // The arguments belong to the whole process, so they are emptied here or later tests would
    // start with this session.
    ~FileSourceCmdLineTest() override { SetProcessArguments({}); }

    // A csv copy of the address's file; the exit code of the program's run.
    int Run(const QString& path)
    {
        // The three texts go in with one arg() call, which replaces the markers in a single pass;
        // a percent sign inside an address or path is not taken for a marker.
        WriteBytes(session, QStringLiteral("[Load]\r\nConvertType=CsvToCsv\r\nSourceType=Csv\r\nDestType=Csv\r\n"
                                           "SourceFile=%1\r\nSourceUrl=%2\r\nDestFile=%3\r\nEncoding=UTF-8\r\n")
                                .arg(downloaded, server.Url(path), copy)
                                .toUtf8());
        // Has to come before the application starts, since its run takes the session and the log
        // file from these arguments.
        SetProcessArguments({QStringLiteral("session=") + session, QStringLiteral("logfile=") + runLog});
        TFileApp app;
        app.Initialize();
        return app.Run();
    }
    // The run log's texts without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(ReadFileBytes(runLog)).split(QStringLiteral("\r\n"))) {
            // Cuts after the first "] ", which ends the time stamp, so the level stays: "[info]"
            // and a tab still precede the text.
            if (!line.isEmpty())
                lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        }
        return lines;
    }

    HttpTestServer server;
    TestDir dir;
    QString session = dir.File(QStringLiteral("orders.ulx"));
    QString runLog = dir.File(QStringLiteral("run.log"));
    QString downloaded = dir.File(QStringLiteral("download/orders.csv"));
    QString copy = dir.File(QStringLiteral("copy.csv"));
};

TEST_F(FileSourceCmdLineTest, AFileSourceDownloadsBeforeItsItemAndLogsTheDownloadOnTheRunLog)
{
    server.Serve("/orders.csv", HttpTestReply::Text("ID,NAME\r\n1,Ann\r\n2,Bob\r\n"));

    EXPECT_EQ(Run(QStringLiteral("/orders.csv")), ExitSuccess) << LogLines().join(u'\n').toStdString();

    EXPECT_EQ(ReadFileBytes(downloaded), QByteArray("ID,NAME\r\n1,Ann\r\n2,Bob\r\n"));
    EXPECT_EQ(ReadFileBytes(copy), QByteArray("\"ID\",\"NAME\"\r\n\"1\",\"Ann\"\r\n\"2\",\"Bob\"\r\n"));
    const QStringList lines = LogLines();
    const QStringList download = {QStringLiteral("[info]\tStart download"),
                                  QStringLiteral("[info]\tFrom ") + server.Url(QStringLiteral("/orders.csv")),
                                  QStringLiteral("[info]\tTo ") + downloaded, QStringLiteral("[info]\tEnd download")};
    const qsizetype at = lines.indexOf(download.first());
    ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
    // The four download lines must follow one another without a gap. The record count is then
    // looked for after them, which proves that the download came before the copying.
    EXPECT_EQ(lines.mid(at, 4), download);
    EXPECT_TRUE(lines.mid(at + 4).join(u'\n').contains(QStringLiteral("Total Convert Records: 2")))
        << lines.join(u'\n').toStdString();
}

TEST_F(FileSourceCmdLineTest, AServerErrorFailsTheItemAsADownloadExceptionAndTheRunWithExitCodeOne)
{
    server.Serve("/broken.csv", HttpTestReply::Text("trace", 500));

    EXPECT_EQ(Run(QStringLiteral("/broken.csv")), ExitFailure);

    const QString log = LogLines().join(u'\n');
    // The end of the download is logged even when it fails.
    EXPECT_TRUE(log.contains(QStringLiteral("[info]\tEnd download"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Download exception: ") + server.Url(QStringLiteral("/broken.csv")) +
                             QStringLiteral(": the server answered 500 Internal Server Error")))
        << log.toStdString();
    // The body of the error reply must not be kept as if it were the data file, and no copy may be
    // made.
    EXPECT_FALSE(QFile::exists(downloaded));
    EXPECT_FALSE(QFile::exists(copy));
}

} // namespace
