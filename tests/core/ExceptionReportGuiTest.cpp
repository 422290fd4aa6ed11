/*
 * Drives the error report dialog against a local HTTP server and checks what it posts, what it
 * shows and what becomes of the debug log. The fixture points the ReportServiceUrl setting at that
 * server, and the tests queue handlers in dialogs.Modals that act for the user when a dialog would
 * open. FormParts takes the received multipart body apart so that field names, their order and
 * their bytes can be compared. A delivered report yields the server's page and, if the log went
 * along, empties the log; an unchecked log box, a failed send or a closed dialog leaves it.
 */
#include "HttpTestServer.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "core/app/UApp.h"
#include "core/log/UDebugHelper.h"
#include "core/log/ULog.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UCaptureScreen.h"
#include "core/ui/UExceptionReportDlg.h"
#include "core/ui/UHyperLink.h"
#include "core/web/UWebUtil.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Header values are trimmed and empty where the part lacks the header; the body keeps its raw
// bytes, since one part is a picture.
struct FormPart {
    QByteArray Disposition;
    QByteArray ContentType;
    QByteArray TransferEncoding;
    QByteArray Body;
};

// The name must be passed in lower case, because only the name found in the line is lowered.
// Splitting at the line feed leaves a carriage return on the value, which trimmed() takes off, and
// only the first colon separates, so a value may hold more of them.
QByteArray HeaderOf(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// The parts of a multipart/form-data body, in order.
QList<FormPart> FormParts(const HttpTestRequest& request)
{
    QByteArray boundary = request.Headers.value("content-type");
    // 9 is the length of "boundary="; the value may come in quotes, which are not part of the
    // delimiter.
    boundary = boundary.mid(boundary.indexOf("boundary=") + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    QList<FormPart> parts;
    const QByteArray body = request.Body;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        // Skips the delimiter and the line break after it, so start is at the part's first header.
        const qsizetype start = at + delimiter.size() + 2;
        // The line break before a delimiter belongs to the delimiter, not to the body. After the
        // closing delimiter no further one follows, so the search gives -1 and the loop ends.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        parts << FormPart{HeaderOf(head, "content-disposition"), HeaderOf(head, "content-type"),
                          HeaderOf(head, "content-transfer-encoding"), part.mid(split + 4)};
        // Steps over the line break only, so that at points to a delimiter again, as it did on
        // entering the loop.
        at = next + 2;
    }
    return parts;
}

// Takes the text between name=" (6 characters) and the next quote: form-data; name="msg" gives
// msg. The text filename=" contains the same marker, so this relies on the name standing before
// the file name.
QByteArray FieldName(const FormPart& part)
{
    const qsizetype start = part.Disposition.indexOf("name=\"") + 6;
    return part.Disposition.mid(start, part.Disposition.indexOf('"', start) - start);
}

QList<QByteArray> FieldNames(const QList<FormPart>& parts)
{
    QList<QByteArray> names;
    for (const FormPart& part : parts)
        names << FieldName(part);
    return names;
}

class TestApp : public TApp {
public:
    TestApp() { AppInstance = this; }
    ~TestApp() override { AppInstance = nullptr; }
    void RunGui() override {}
    // A fixed text lets the info field be compared byte for byte.
    QString SystemInfo() override { return QStringLiteral("Test System"); }
};

// The members are built before the constructor body runs, so the server already has an address
// when the setting is written, and they are still alive while the destructor body cleans up.
class ExceptionReportTest : public ::testing::Test {
protected:
    TestDir dir;
    HttpTestServer server;
    TestDialogs dialogs;
    TestApp app;

    ExceptionReportTest()
    {
        TDebugHelper::Initialize();
        // The address goes through the stored setting rather than a parameter, so a test can send
        // the next report elsewhere by writing the setting again.
        WriteRegistryString(ProductRegistryKey(), QStringLiteral("ReportServiceUrl"),
                            server.Url(QStringLiteral("/report_exception.php")));
        server.Serve("/report_exception.php", HttpTestReply::Text("<p>Known solutions</p>"));
    }
    ~ExceptionReportTest() override
    {
        // The server goes away with the fixture, so its address must not stay in the settings for
        // later tests.
        WriteRegistryString(ProductRegistryKey(), QStringLiteral("ReportServiceUrl"), QString());
        TDebugHelper::Finalize();
    }

    // Makes a real picture file from a label that is never shown; the test folder holds it.
    QString Screenshot()
    {
        QLabel window(QStringLiteral("the window that was active"));
        window.resize(320, 200);
        const QString path = dir.File(QStringLiteral("screenshot.jpg"));
        EXPECT_TRUE(CaptureScreenArea(window, path));
        return path;
    }

    // Runs the dialog; the handler sets the boxes and clicks the button.
    void Report(const QString& message, const QString& screenshot, std::function<void(QDialog&)> set = {},
                const QString& button = QStringLiteral("OKBtn"))
    {
        // The handler has to be queued before Execute, which runs it in place of waiting for a
        // user. The boxes are set first, because the click is what sends or closes.
        dialogs.Modals.push_back([set, button](QDialog& dialog) {
            if (set)
                set(dialog);
            return TestDialogs::Click(button)(dialog);
        });
        TExceptionReportDlg dialog;
        dialog.SetMessage(message);
        dialog.SetScreenshot(screenshot);
        dialog.Execute();
        // The dialog ends with this method, so its answer is copied out for the checks.
        answer = dialog.AnswerHtml;
    }

    QString answer;
};

TEST_F(ExceptionReportTest, TheReportPostsItsFieldsInOrderWithTheScreenshotAsAJpegPartAndEmptiesTheLog)
{
    LogInfo(QStringLiteral("line before the error"));
    const QString message = QStringLiteral("Assertion failure (UGrid.pas, line 12)");
    QString shown;
    Report(message, Screenshot(), [&](QDialog& dialog) {
        shown = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("memLog"))
                        ->toPlainText()
                        .contains(QStringLiteral("line before the error")));
    });

    // The label leaves out the source position in brackets, while the msg field below carries the
    // whole message.
    EXPECT_EQ(shown, QStringLiteral("Assertion failure"));
    ASSERT_EQ(server.Requests().size(), 1);
    const HttpTestRequest request = server.Requests().first();
    EXPECT_EQ(request.Method, QByteArray("POST"));
    EXPECT_TRUE(request.Headers.value("content-type").startsWith("multipart/form-data"));
    const QList<FormPart> parts = FormParts(request);
    EXPECT_EQ(FieldNames(parts),
              (QList<QByteArray>{"app_name", "os_version", "app_version", "info", "msg", "screenshot", "log"}));
    for (const FormPart& part : parts) {
        if (FieldName(part) == "screenshot")
            continue;
        EXPECT_EQ(part.ContentType, QByteArray("text/plain; charset=UTF-8")) << FieldName(part).constData();
        EXPECT_EQ(part.TransferEncoding, QByteArray("8bit"));
    }
    // The indexes follow the order checked above: 0 app_name, 3 info, 4 msg, 5 screenshot, 6 log.
    EXPECT_EQ(parts[0].Body, QByteArray("Lantrovex"));
    EXPECT_EQ(parts[3].Body, ("Exception: " + message + "\r\n\r\nSystem Info: Test System").toUtf8());
    EXPECT_EQ(parts[4].Body, message.toUtf8());
    EXPECT_EQ(parts[5].ContentType, QByteArray("mime/jpeg"));
    EXPECT_TRUE(parts[5].Disposition.endsWith("filename=\"screenshot.jpg\""));
    // A JPEG file starts with these three bytes, so the part holds the picture itself and not a
    // text form of it.
    EXPECT_TRUE(parts[5].Body.startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(parts[6].Body.contains("line before the error"));

    EXPECT_EQ(answer, QStringLiteral("<p>Known solutions</p>"));
    EXPECT_EQ(TDebugHelper::GetLogText(), QString());
}

TEST_F(ExceptionReportTest, UncheckedBoxesSendNeitherScreenshotNorLogAndTheLogStays)
{
    LogInfo(QStringLiteral("kept line"));
    Report(QStringLiteral("failed"), Screenshot(), [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("chkScreenshot"))->setChecked(false);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkLog"))->setChecked(false);
        // isHidden tells that the widget itself was hidden; isVisible would also be false for a
        // child of a dialog that is not on screen.
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("imgScreenshot"))->isHidden());
        EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("memLog"))->isHidden());
    });
    ASSERT_EQ(server.Requests().size(), 1);
    // The two parts are missing altogether, not sent empty.
    EXPECT_EQ(FieldNames(FormParts(server.Requests().first())),
              (QList<QByteArray>{"app_name", "os_version", "app_version", "info", "msg"}));
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("kept line")));
}

TEST_F(ExceptionReportTest, WithoutAScreenshotItsBoxIsUncheckedAndTheLinkAlsoSends)
{
    bool checked = true;
    Report(
        QStringLiteral("failed"), QString(),
        [&](QDialog& dialog) { checked = dialog.findChild<QCheckBox*>(QStringLiteral("chkScreenshot"))->isChecked(); },
        QStringLiteral("CancelBtn"));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(server.Requests().isEmpty()); // closed without a click

    // The link's signal is emitted directly. The sending is over when emit returns, so
    // dialog.result() is already the result the dialog gave itself, and passing it on lets the
    // check on Execute see it.
    dialogs.Modals.push_back([](QDialog& dialog) {
        emit dialog.findChild<THyperLink*>(QStringLiteral("lblNotify"))->Clicked();
        return dialog.result();
    });
    TExceptionReportDlg dialog;
    dialog.SetMessage(QStringLiteral("failed"));
    dialog.SetScreenshot(QString());
    EXPECT_EQ(dialog.Execute(), QDialog::Accepted);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_FALSE(FieldNames(FormParts(server.Requests().first())).contains("screenshot"));
}

TEST_F(ExceptionReportTest, AFailedSendShowsItsErrorKeepsTheLogAndLeavesNoAnswer)
{
    server.Serve("/broken.php", HttpTestReply::Text("<p>trace</p>", 500));
    // Nothing answers at this address, so the failure comes from the connection and not from a
    // status code.
    const QString refused = HttpTestServer::RefusingUrl(QStringLiteral("/report_exception.php"));
    // A redirect that would repeat the report as a GET without it is no sending.
    server.Serve("/elsewhere.php", HttpTestReply::Text("<p>Not a report</p>"));
    const QString elsewhere = server.Url(QStringLiteral("/elsewhere.php"));
    for (const int status : {301, 302, 303})
        server.Serve("/moved" + QByteArray::number(status) + ".php", HttpTestReply::Redirect(elsewhere, status));
    // Pairs an address with its expected message. For 302 that is the address of /moved302.php,
    // then ": the server answered 302 Found, a move to", the address of /elsewhere.php and "that
    // would drop the data sent". The arg call with three texts fills the places in one pass, so a
    // percent sign inside an address is not taken for another place.
    const auto movedBy = [&](int status, const char* reason) {
        const QString from = server.Url(QStringLiteral("/moved%1.php").arg(status));
        return std::pair{from, from + QStringLiteral(": the server answered %1 %2, a move to %3 that would drop the "
                                                     "data sent")
                                          .arg(QString::number(status), QString::fromLatin1(reason), elsewhere)};
    };
    const std::pair<QString, QString> cases[] = {
        {server.Url(QStringLiteral("/broken.php")),
         server.Url(QStringLiteral("/broken.php")) + QStringLiteral(": the server answered 500 Internal Server Error")},
        {refused, refused + QStringLiteral(": Connection refused")},
        movedBy(301, "Moved Permanently"),
        movedBy(302, "Found"),
        movedBy(303, "See Other"),
    };
    for (const auto& [address, error] : cases) {
        WriteRegistryString(ProductRegistryKey(), QStringLiteral("ReportServiceUrl"), address);
        LogInfo(QStringLiteral("kept line"));
        // The check compares the whole list, so the message of the round before must go.
        dialogs.Messages.clear();
        Report(QStringLiteral("failed"), QString());
        EXPECT_EQ(dialogs.Messages, QStringList{error});
        EXPECT_EQ(answer, QString());
        EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("kept line")));
    }
    // The error text alone would not prove that the redirect was left alone; the server's own list
    // shows that no request followed it.
    for (const HttpTestRequest& request : server.Requests())
        EXPECT_NE(request.Path(), QByteArray("/elsewhere.php"));
}

TEST_F(ExceptionReportTest, AReportMovedBy307Or308ArrivesWholeAtTheNewPlace)
{
    server.Serve("/new/report_exception.php", HttpTestReply::Text("<p>Moved solutions</p>"));
    // HTTP lets a client turn a POST into a GET on 301 to 303, but 307 and 308 demand the same
    // method and body again, so here following the move loses nothing.
    for (const int status : {307, 308}) {
        server.Serve("/report_exception.php",
                     HttpTestReply::Redirect(server.Url(QStringLiteral("/new/report_exception.php")), status));
        // The round before emptied the log by its success, so each round needs a line of its own.
        LogInfo(QStringLiteral("sent line"));
        Report(QStringLiteral("failed"), Screenshot());
        // A round leaves two requests, one at the old address and one at the new; the last is the
        // one that was passed on.
        const HttpTestRequest arrived = server.Requests().last();
        EXPECT_EQ(arrived.Path(), QByteArray("/new/report_exception.php")) << status;
        EXPECT_EQ(arrived.Method, QByteArray("POST")) << status;
        EXPECT_EQ(FieldNames(FormParts(arrived)),
                  (QList<QByteArray>{"app_name", "os_version", "app_version", "info", "msg", "screenshot", "log"}))
            << status;
        EXPECT_EQ(answer, QStringLiteral("<p>Moved solutions</p>")) << status;
        EXPECT_EQ(TDebugHelper::GetLogText(), QString()) << status;
    }
}

// The close box, Escape or Close while the report goes out: the request
// stops (the silent service would time out with a message), nothing is
// shown, and the log stays for another try.
TEST_F(ExceptionReportTest, ClosingTheDialogWhileSendingStopsTheRequest)
{
    // Far longer than the 300 ms before the close, so a request that is really stopped ends well
    // before the timeout could raise its message.
    const IdleTimeoutScope timeout(5000);
    HttpTestReply silent;
    silent.Silent = true;
    server.Serve("/report_exception.php", silent);
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
    } closers[] = {
        {"close box", [](QDialog& dialog) { dialog.close(); }},
        {"Escape", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"Close", [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click(); }},
    };
    for (const auto& closer : closers) {
        LogInfo(QStringLiteral("kept line"));
        dialogs.Messages.clear();
        // The server keeps the requests of the earlier rounds, so the check below counts from
        // here.
        const qsizetype before = server.Requests().size();
        // -1 is neither Rejected (0) nor Accepted (1), and shownAfter starts as true, so a handler
        // that never ran fails the checks.
        int result = -1;
        bool shownAfter = true;
        dialogs.Modals.push_back([&](QDialog& dialog) {
            // The handler replaces the modal display, so the dialog is shown by hand; otherwise
            // the later isVisible would be false without a close.
            dialog.show();
            // The timer must be set before the click, because click returns only when the sending
            // has ended; the timer fires from the event loop that runs meanwhile. With the dialog
            // as its context it cannot fire after the dialog is gone.
            QTimer::singleShot(300, &dialog, [&] {
                EXPECT_EQ(server.Requests().size(), before + 1) << closer.how; // on its way
                closer.close(dialog);
            });
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            shownAfter = dialog.isVisible();
            return result = dialog.result();
        });
        TExceptionReportDlg dialog;
        dialog.SetMessage(QStringLiteral("failed"));
        dialog.SetScreenshot(QString());
        dialog.Execute();
        EXPECT_EQ(result, QDialog::Rejected) << closer.how;
        EXPECT_FALSE(shownAfter) << closer.how;
        EXPECT_EQ(dialogs.Messages, QStringList()) << closer.how;
        EXPECT_EQ(dialog.AnswerHtml, QString()) << closer.how;
        EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("kept line"))) << closer.how;
    }
}

TEST_F(ExceptionReportTest, AnEmptyAnswerOpensNoWindowAndAnAnswerToAHintOpensMaximised)
{
    const struct {
        QByteArray answer;
        QString message;
        QStringList windows;
        bool maximized;
    } cases[] = {
        {"", QStringLiteral("failed"), {QStringLiteral("Error Message")}, false},
        {"<p>Known solutions</p>", QStringLiteral("failed"), {"Error Message", "Web Browser"}, false},
        // The 64-bit build's hint for an Access file without Access: install the other build.
        {"<p>Known solutions</p>",
         QStringLiteral("Cannot open C:\\data\\orders.mdb"),
         {"Error Message", "Web Browser"},
         true},
    };
    // The hint in the last case belongs to the 64-bit build, so with another build that case would
    // fail for no fault of the dialog.
    ASSERT_EQ(GetBuildArchText(), QStringLiteral("x64"));
    for (const auto& c : cases) {
        server.Serve("/report_exception.php", HttpTestReply::Text(c.answer));
        dialogs.ModalTitles.clear();
        bool maximized = false;
        QString page;
        // Assigning replaces the queue. After an empty answer no browser opens and its handler
        // stays unused; appending would leave it to meet the next round's report dialog.
        dialogs.Modals = {TestDialogs::Click(QStringLiteral("OKBtn")), [&](QDialog& browser) {
                              maximized = browser.windowState().testFlag(Qt::WindowMaximized);
                              page = browser.findChild<QTextBrowser*>(QStringLiteral("WebBrowser"))->toPlainText();
                              return QDialog::Accepted;
                          }};
        TExceptionReportDlg::ShowReport(c.message);
        EXPECT_EQ(dialogs.ModalTitles, c.windows) << c.message.toStdString();
        EXPECT_EQ(maximized, c.maximized) << c.message.toStdString();
        // Without a browser window page was never filled. The text browser drops the tags, so the
        // page reads without its paragraph marks.
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(page, QStringLiteral("Known solutions"));
        }
    }
    // The last request is that of the .mdb message. Its hint adds the keyword field behind the
    // five fixed ones, app_name to msg, which take 0 to 4, and so moves the screenshot and the log
    // back by one.
    EXPECT_EQ(FieldNames(FormParts(server.Requests().last())).indexOf("keyword"), 5);
}

TEST_F(ExceptionReportTest, AHintFoundOnlyInTheDebugLogReplacesTheLinkText)
{
    // The message given below holds no hint itself; the .accdb name in this line is what leads to
    // the link text.
    LogError(QStringLiteral("Cannot create ODBC alias for /data/orders.accdb"));
    QString link;
    Report(
        QStringLiteral("Convert Has Exception."), QString(),
        [&](QDialog& dialog) { link = dialog.findChild<QLabel*>(QStringLiteral("lblNotify"))->text(); },
        QStringLiteral("CancelBtn"));
    EXPECT_EQ(link, QStringLiteral("If you can not open Office 2007 and above file (*.accdb, *.xlsx), please "
                                   "download and install Microsoft Access Database Engine."));
}

TEST_F(ExceptionReportTest, TheReportOfAnErrorInAnActiveWindowCarriesItsPicture)
{
    QLabel window(QStringLiteral("orders"));
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    // A window becomes active only some time after the request, and ShowReport would find no
    // active window to picture if it ran at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool checked = false;
    dialogs.Modals = {[&](QDialog& dialog) {
        checked = dialog.findChild<QCheckBox*>(QStringLiteral("chkScreenshot"))->isChecked();
        return TestDialogs::Click(QStringLiteral("OKBtn"))(dialog);
    }};
    TExceptionReportDlg::ShowReport(QStringLiteral("failed"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(TExceptionReportDlg::ScreenshotPath, GetAppDataDir(QStringLiteral("Lantrovex")) + "screenshot.jpg");
    const QList<FormPart> parts = FormParts(server.Requests().first());
    ASSERT_EQ(FieldName(parts[5]), QByteArray("screenshot"));
    // The grab's size is in device pixels, so the comparison also holds on a scaled display, where
    // 300 by 120 would not.
    EXPECT_EQ(QImage::fromData(parts[5].Body).size(), window.grab().size());
}

// The picture may show copied data: readable by its user only, also when
// an older picture of the same name was readable by all.
TEST_F(ExceptionReportTest, TheReportsPictureIsReadableByItsUserOnly)
{
    // The umask takes bits off the mode of a new file; under a strict one the picture could be
    // 0600 without the dialog doing anything for it.
    const UmaskScope usualMask;
    const QString path = GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("screenshot.jpg");
    // Makes sure that the first round creates the file rather than writing over one.
    QFile::remove(path);
    QLabel window(QStringLiteral("orders"));
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* picture : {"new", "over an older one"}) {
        TExceptionReportDlg::ShowReport(QStringLiteral("failed"));
        ASSERT_EQ(TExceptionReportDlg::ScreenshotPath, path) << picture;
        EXPECT_EQ(FileMode(path), 0600) << picture;
        EXPECT_FALSE(QImage(path).isNull()) << picture;
        // Opens the file to 0644 after the round, so the second round starts from a picture
        // readable by all and must bring it back to 0600.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace
