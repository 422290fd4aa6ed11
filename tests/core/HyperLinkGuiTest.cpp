/*
 * Checks which addresses links and the answer page hand to the desktop, and what the user is told
 * when that fails. The tests that open something first install an OpenerScope, which puts a
 * recording function in place of the real opener, and then compare its list with the expected
 * addresses in order. The last test works on text alone and needs no opener.
 */
#include "TestDialogs.h"
#include "TestUtil.h"
#include "core/ui/UHyperLink.h"
#include "core/ui/UWebBrowserForm.h"

#include <QMouseEvent>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Records the addresses handed to the desktop instead of opening them.
class OpenerScope {
public:
    // Filled in call order before the answer is given, so refused addresses are in it too.
    QList<QUrl> opened;
    // What the opener answers. A test sets it to false midway to play a desktop that cannot open
    // anything.
    bool succeed = true;
    // SetUrlOpener hands back the opener it replaces, which is kept for the destructor. The new
    // one holds this object's address, so it must be taken out again before the object dies.
    OpenerScope()
        : m_previous(THyperLink::SetUrlOpener([this](const QUrl& url) {
              opened << url;
              return succeed;
          }))
    {
    }
    ~OpenerScope() { THyperLink::SetUrlOpener(m_previous); }

private:
    THyperLink::TUrlOpener m_previous;
};

TEST(HyperLink, OpenUrlAnswersAsTheDesktopOpenerDidAndShowsWhyItFailed)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("orders.csv"));
    WriteBytes(file, "a,b\r\n");
    TestDialogs dialogs;
    OpenerScope opener;

    // 33 is the answer when the opener took the address, whether a web page, a mail address or a
    // file on disk.
    EXPECT_EQ(THyperLink::OpenUrl(QStringLiteral("https://example.com/lantrovex/")), 33);
    EXPECT_EQ(THyperLink::OpenUrl(QStringLiteral("mailto:support@example.com")), 33);
    EXPECT_EQ(THyperLink::OpenUrl(file), 33);
    EXPECT_EQ(opener.opened,
              (QList<QUrl>{QUrl(QStringLiteral("https://example.com/lantrovex/")),
                           QUrl(QStringLiteral("mailto:support@example.com")), QUrl::fromLocalFile(file)}));
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    // Each failure names what was to be opened, so it can be opened by hand.
    EXPECT_EQ(THyperLink::OpenUrl(dir.File(QStringLiteral("missing.csv"))), 2);
    opener.succeed = false;
    EXPECT_EQ(THyperLink::OpenUrl(file), 31);
    EXPECT_EQ(THyperLink::OpenUrl(QStringLiteral("https://example.com/lantrovex/")), 31);
    const QString noApplication =
        QStringLiteral("There is no application associated with the given filename extension.");
    EXPECT_EQ(dialogs.Messages,
              (QStringList{"The specified file was not found.\n" + dir.File(QStringLiteral("missing.csv")),
                           noApplication + u'\n' + file, noApplication + "\nhttps://example.com/lantrovex/"}));
    // Three accepted and two refused addresses make five: the missing file was reported without
    // asking the opener.
    EXPECT_EQ(opener.opened.size(), 5);
}

TEST(HyperLink, AClickOpensItsAddressAndTurnsPurpleAndWithoutAnAddressOnlyReports)
{
    OpenerScope opener;
    THyperLink link(QStringLiteral("Homepage"));
    int clicks = 0;
    QObject::connect(&link, &THyperLink::Clicked, [&] { ++clicks; });
    // Without an address the click still emits Clicked, but nothing reaches the opener.
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(opener.opened.isEmpty());

    link.URL = QStringLiteral("https://example.com/lantrovex/");
    // The space key must do the same as a mouse click.
    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(link.URL)});
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));
}

TEST(WebBrowser, AnAnswerPageFetchesNothingAndOpensOnlyWebAndMailLinks)
{
    TestDir dir;
    const QString picture = dir.File(QStringLiteral("secret.png"));
    // The picture has to exist and be loadable, or the height check below would pass without
    // proving anything.
    QImage(300, 300, QImage::Format_RGB32).save(picture);
    OpenerScope opener;
    TWebBrowser browser;
    browser.document()->setBaseUrl(QUrl(QStringLiteral("https://example.com/report_exception.php")));
    // Loaded, the picture would make the page taller than 300 pixels.
    for (const QString& source : {QUrl::fromLocalFile(picture).toString(), picture}) {
        LoadHtmlText(browser, QStringLiteral("<p>Solutions</p><img src=\"%1\"><script>x()</script>").arg(source));
        browser.document()->setTextWidth(500);
        EXPECT_LT(browser.document()->size().height(), 100) << source.toStdString();
    }
    EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("Solutions")));
    EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("x()")));

    // The signal is emitted directly, so no link has to be laid out and clicked. Of the four
    // schemes only https and mailto may get through.
    for (const char* link :
         {"/solution?id=7", "mailto:support@example.com", "file:///etc/passwd", "javascript:alert(1)"})
        emit browser.anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/solution?id=7")),
                                          QUrl(QStringLiteral("mailto:support@example.com"))}));
}

TEST(WebBrowser, TheTextIsTrimmedAndGetsAnHtmlTagInFrontOnlyWhenItDoesNotBeginWithOne)
{
    EXPECT_EQ(HtmlDocumentText(QStringLiteral("  <p>Known</p>\r\n")), QStringLiteral("<html><p>Known</p>"));
    EXPECT_EQ(HtmlDocumentText(QStringLiteral("<html><p>Known</p></html>")),
              QStringLiteral("<html><p>Known</p></html>"));
    // The check for the tag minds case, so a tag in capitals gets a second one in front.
    EXPECT_EQ(HtmlDocumentText(QStringLiteral("<HTML>")), QStringLiteral("<html><HTML>"));
}

} // namespace
