/*
 * Tests the page that downloads a source file from a web address before the wizard goes on. A
 * local HTTP server supplies the replies, TestDialogs collects the messages, and a temporary
 * directory holds the target file. The download runs inside the call that starts it, so a test
 * that wants to interrupt it sets a timer first. CheckDownloaded is the gate behind Next: it
 * checks the input, fetches again after an incomplete download, and tells whether the page may be
 * left.
 */
#include "conversion/engine/UGUIProgressMonitor.h"
#include "conversion/wizard/pages/UOpenUrlDlg.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"

#include "HttpTestServer.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OpenUrlDlgTest : public ::testing::Test {
protected:
    OpenUrlDlgTest()
    {
        page.SourceType = QStringLiteral("Csv");
        page.show();
    }

    HttpTestServer server;
    TestDialogs dialogs;
    TestDir dir;
    // Declared last and so destroyed first, while the server and the dialogs still exist.
    TOpenUrlDlg page;
};

TEST_F(OpenUrlDlgTest, TheSaveToFileIsNamedAfterTheAddressInTheProgramsDataFolder)
{
    const QString folder = GetAppDataDir(QStringLiteral("Lantrovex"));
    // The name is the last part of the address, cut at slashes and backslashes and without the
    // query. With no name there it is "a", ".." becomes "_", and a missing extension comes from
    // the source type, so "data" with Json gives data.json.
    const struct {
        const char* url;
        const char* sourceType;
        const char* name;
    } cases[] = {
        {"http://example.com/exports/", "Csv", "a.csv"},
        {"http://example.com/report.csv?x=1", "Csv", "report.csv"},
        {"https://example.com/book.2020.xls", "Excel", "book.2020.xls"},
        {"https://example.com/data", "Json", "data.json"},
        {"http://example.com/..\\..\\evil.csv", "Csv", "evil.csv"},
        {"http://example.com/..", "Txt", "_.txt"},
    };
    for (const auto& c : cases) {
        page.SourceType = QString::fromLatin1(c.sourceType);
        page.SetUrl(QString::fromLatin1(c.url));
        // Nothing is put between folder and name, so the folder has to end in a separator.
        EXPECT_EQ(page.GetSaveToFile(), folder + QString::fromLatin1(c.name)) << c.url;
    }
}

TEST_F(OpenUrlDlgTest, NextAsksForTheAddressTheNameAndAFileAndLeavesAfterACompleteDownloadWithoutAnother)
{
    EXPECT_FALSE(page.CheckDownloaded());
    page.SetUrl(server.Url(QStringLiteral("/orders.csv")));
    // A name of blanks alone counts as missing.
    page.SetSaveToFile(QStringLiteral("  "));
    EXPECT_FALSE(page.CheckDownloaded());
    const QString target = dir.File(QStringLiteral("orders.csv"));
    page.SetSaveToFile(target);
    EXPECT_FALSE(page.CheckDownloaded());
    // Each of the three refusals stops at the first thing missing, so each adds one message.
    EXPECT_EQ(dialogs.Messages,
              (QStringList{QStringLiteral("Please enter URL."), QStringLiteral("Please enter \"Save To\" filename."),
                           QStringLiteral("File ") + target + QStringLiteral(" not exists.")}));

    server.Serve("/orders.csv", HttpTestReply::Text("ID,NAME\r\n1,Ann\r\n"));
    page.btnSaveFile->click();
    // The file can be read at once because click() returns only when the download is over.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("ID,NAME\r\n1,Ann\r\n"));
    EXPECT_EQ(page.lblMessage->text(), QStringLiteral("Download Complete."));
    EXPECT_EQ(page.Monitor().BarPosition(), page.Monitor().BarMaximum());
    EXPECT_TRUE(page.btnSaveFile->isEnabled());
    EXPECT_FALSE(page.btnStopSave->isEnabled());

    EXPECT_TRUE(page.CheckDownloaded());
    EXPECT_EQ(server.Requests().size(), 1) << "a complete download is not fetched again";
    // Still the three from before: the successful check shows no message.
    EXPECT_EQ(dialogs.Messages.size(), 3);
}

TEST_F(OpenUrlDlgTest, StopClosingAndAFailureLeaveTheSaveToFileAsItWasAndNextFetchesAnIncompleteOneAgain)
{
    const QString target = dir.File(QStringLiteral("orders.csv"));
    WriteBytes(target, "earlier\r\n");
    page.SetUrl(server.Url(QStringLiteral("/slow.csv")));
    // Set after the address, because SetUrl puts its own suggested name into this field.
    page.SetSaveToFile(target);
    server.Serve("/slow.csv", HttpTestReply::Chunked(QByteArray(600, 's'), 4, 10));

    // Started before the click, which does not return until the download ends; the timer fires
    // while it waits.
    QTimer::singleShot(150, page.btnStopSave.data(), &QPushButton::click);
    page.btnSaveFile->click();
    EXPECT_EQ(page.lblMessage->text(), QStringLiteral("Download Stopped."));
    EXPECT_EQ(ReadFileBytes(target), QByteArray("earlier\r\n"));
    EXPECT_TRUE(page.btnNext->isEnabled());

    // Next: the stopped download runs again; closing the page stops it.
    QTimer::singleShot(150, &page, [&] { page.btnCancel->click(); });
    // The call is still waiting when the timer cancels the page, so it comes back with false and
    // no download left running.
    EXPECT_FALSE(page.CheckDownloaded());
    EXPECT_FALSE(page.IsDownloading());
    EXPECT_EQ(ReadFileBytes(target), QByteArray("earlier\r\n"));
    EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("Download not complete, please try again."));

    // The server was given no reply for this path and answers with 404.
    page.SetUrl(server.Url(QStringLiteral("/missing.csv")));
    page.SetSaveToFile(target);
    page.btnSaveFile->click();
    EXPECT_EQ(page.lblMessage->text(), QStringLiteral("Download Failed."));
    EXPECT_TRUE(dialogs.Messages.last().contains(QStringLiteral("404"))) << dialogs.Messages.last().toStdString();
    // Neither a stop, a cancel nor a failed request has touched the earlier content.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("earlier\r\n"));
}

} // namespace
