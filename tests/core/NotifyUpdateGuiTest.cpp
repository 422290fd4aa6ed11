/*
 * Drives the update check from the version comparison and the rule for when a check is due up to
 * whole runs against a local HTTP server, with the notices closed by script. What ties the parts
 * together is a handful of values under the product's registry key: the fixture points the service
 * addresses at its own server before each test and removes the values afterwards. A started check
 * finishes through the event loop, so a test has to keep that loop running until the check object
 * is gone.
 */
#include "HttpTestServer.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "core/settings/URegistryUtil.h"
#include "core/ui/UNotifyUpdateDlg.h"
#include "platform/settings/Registry.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

const QString NotNotify = QStringLiteral("NotNotifyUpdate");
const QString CheckDate = QStringLiteral("CheckUpdateDate");

// Reads through Registry and not through ReadRegistryString, because the latter creates a missing
// value and would change the state being tested. A missing value comes back as nullopt.
std::optional<QString> Setting(const QString& name)
{
    return Registry::ReadString(ProductRegistryKey(), name);
}

// nullopt deletes the value, so a table row can ask for "not there" as its starting state.
void SetSetting(const QString& name, const std::optional<QString>& value)
{
    if (value)
        WriteRegistryString(ProductRegistryKey(), name, *value);
    else
        Registry::DeleteValue(ProductRegistryKey(), name);
}

// The stored form of the check date, for example 20240305 for 5 March 2024.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// "major.minor" read as a decimal number, as the program's versions are
// numbered (one digit each): only a greater one is offered.
TEST(UpdateCheck, OnlyAStrictlyNewerVersionIsOfferedAndAnythingElseIsNot)
{
    // The answer may be any text, so signs, exponents, commas, a second point and HTML must all be
    // refused. A general number parser would take some of them: 1e1 would read as 10 and beat 1.0.
    // An unreadable running version, as in the last row, also means no offer.
    const struct {
        const char* answer;
        const char* running;
        bool offered;
    } cases[] = {
        {"1.6", "1.0", true},
        {"1.8", "1.0", true},
        {"2", "1.0", true},
        {"1.8", "1.7", true},
        {"1.0", "1.0", false},
        {"1.00", "1.0", false},
        {"1.70", "1.7", false},
        {"1.6", "1.7", false},
        {"0.9", "1.0", false},
        {"", "1.0", false},
        {"0", "1.0", false},
        {"0.0", "1.0", false},
        {"<html>Error</html>", "1.0", false},
        {"1,8", "1.0", false},
        {"nan", "1.0", false},
        {"inf", "1.0", false},
        {"1e1", "1.0", false},
        {"-2", "1.0", false},
        {"+2", "1.0", false},
        {"2.0.1", "1.0", false},
        {"1.8", "x.x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.answer), QString::fromLatin1(c.running)), c.offered)
            << c.answer << " against " << c.running;
}

TEST(UpdateCheck, TheAutomaticCheckIsDueOnTheFirstRunAndThenOnceMoreThanADayHasPassed)
{
    // The stored day counts from its midnight. For 20240304, midnight of 5 March is exactly 24
    // hours later and not yet due, while 00:01 is one minute past that and due.
    const QDate today(2024, 3, 5);
    const QDateTime evening(today, QTime(23, 0));
    const std::optional<QString> none;
    // Each row holds the settings before the call, the time, the result and the settings
    // afterwards, because asking whether a check is due may itself write: a first run stores
    // "False", and an unreadable day is replaced by today.
    const struct {
        std::optional<QString> notNotify;
        std::optional<QString> checkDate;
        QDateTime now;
        bool due;
        std::optional<QString> notNotifyAfter;
        std::optional<QString> checkDateAfter;
    } cases[] = {
        // First run: at once.
        {none, none, evening, true, QStringLiteral("False"), none},
        // The user asked not to be reminded: nothing read or written.
        {QStringLiteral("-1"), none, evening, false, QStringLiteral("-1"), none},
        {QStringLiteral("True"), QStringLiteral("20240101"), evening, false, QStringLiteral("True"),
         QStringLiteral("20240101")},
        // More than 24 hours since the start of the last check's day.
        {QStringLiteral("False"), QStringLiteral("20240304"), evening, true, QStringLiteral("False"),
         QStringLiteral("20240304")},
        {QStringLiteral("0"), QStringLiteral("20240304"), QDateTime(today, QTime(0, 1)), true, QStringLiteral("0"),
         QStringLiteral("20240304")},
        {QStringLiteral("0"), QStringLiteral("20240304"), QDateTime(today, QTime(0, 0)), false, QStringLiteral("0"),
         QStringLiteral("20240304")},
        {QStringLiteral("0"), QStringLiteral("20240305"), evening, false, QStringLiteral("0"),
         QStringLiteral("20240305")},
        // No day, or one that cannot be read: today, and not due.
        {QStringLiteral("0"), none, evening, false, QStringLiteral("0"), QStringLiteral("20240305")},
        {QStringLiteral("0"), QStringLiteral("2024-03-01"), evening, false, QStringLiteral("0"),
         QStringLiteral("20240305")},
    };
    for (const auto& c : cases) {
        SetSetting(NotNotify, c.notNotify);
        SetSetting(CheckDate, c.checkDate);
        const std::string row = c.notNotify.value_or("(none)").toStdString() + " / " +
                                c.checkDate.value_or("(none)").toStdString() + " / " +
                                c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(IsAutomaticCheckDue(c.now), c.due) << row;
        EXPECT_EQ(Setting(NotNotify), c.notNotifyAfter) << row;
        // A missing date and an empty one count as the same here, since reading a setting through
        // the helper can create it empty. The flag above is compared exactly.
        EXPECT_EQ(Setting(CheckDate).value_or(QString()), c.checkDateAfter.value_or(QString())) << row;
    }
    // The settings outlive this test, so they are removed to let the next one start as a first
    // run.
    SetSetting(NotNotify, none);
    SetSetting(CheckDate, none);
}

// The texts of one notice, copied while the dialog is open so that they can be compared after it
// has closed.
struct Notice {
    QString Title;
    QString Header;
    QString Notify;
    QString Link;
};

// By default the server answers 1.6, which is newer than the running 1.0; a test that needs
// another answer calls Serve again for the same path. The reminder flag and the check date are
// left unset, so an automatic check starts as a first run.
class UpdateCheckTest : public ::testing::Test {
protected:
    HttpTestServer server;
    TestDialogs dialogs;
    // Grows over all runs of one test, so a second run is checked at the next index.
    QList<Notice> notices;

    UpdateCheckTest()
    {
        server.Serve("/versioncheck.php", HttpTestReply::Text("1.6"));
        SetSetting(QStringLiteral("VersionServiceUrl"), server.Url(QStringLiteral("/versioncheck.php")));
        SetSetting(QStringLiteral("ProductPageUrl"), QStringLiteral("https://example.com/lantrovex/"));
        SetSetting(QStringLiteral("UpdateNewsUrl"), QStringLiteral("https://example.com/update_news.php"));
    }
    // The flag and the date are removed too, although the constructor does not set them, because
    // the checks write them.
    ~UpdateCheckTest() override
    {
        for (const char* name :
             {"VersionServiceUrl", "ProductPageUrl", "UpdateNewsUrl", "NotNotifyUpdate", "CheckUpdateDate"})
            SetSetting(QString::fromLatin1(name), std::nullopt);
    }

    // Runs the check to its end; every notice is read and closed.
    void Run(QPointer<TUpdateCheck> check)
    {
        // Four handlers are more than a run should need, so an unexpected extra notice is recorded
        // and shows up in the count. They are assigned afresh for each run, and the labels are
        // read before the click closes the dialog.
        dialogs.Modals.assign(4, [this](QDialog& notice) {
            notices << Notice{notice.windowTitle(), notice.findChild<QLabel*>(QStringLiteral("lblHeader"))->text(),
                              notice.findChild<QLabel*>(QStringLiteral("lblNotify"))->text(),
                              notice.findChild<QLabel*>(QStringLiteral("lblLink"))->text()};
            return TestDialogs::Click(QStringLiteral("btnClose"))(notice);
        });
        // Waits up to about 5 seconds, 500 times 10 ms. qWait processes events, which lets the
        // reply arrive and the notice open; the QPointer turns null when the check object is
        // deleted, and that marks the end.
        for (int i = 0; i < 500 && check; ++i)
            QTest::qWait(10);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(check.isNull()) << "the check did not end";
    }
};

TEST_F(UpdateCheckTest, TheFirstAutomaticCheckAsksAtOnceAndOffersTheAnsweredVersion)
{
    Run(TNotifyUpdateDlg::NotifyUpdate());
    ASSERT_EQ(server.Requests().size(), 1);
    const HttpTestRequest request = server.Requests().first();
    EXPECT_EQ(request.Method, QByteArray("GET"));
    EXPECT_EQ(request.Path(), QByteArray("/versioncheck.php"));
    EXPECT_EQ(request.Query().queryItemValue(QStringLiteral("product")), QStringLiteral("Lantrovex"));
    // The request carries the full four-part version, while the notice for the latest version
    // shows only 1.0.
    EXPECT_EQ(request.Query().queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.0.261217"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].Title, QStringLiteral("Upgrade Notify"));
    EXPECT_EQ(notices[0].Header, QStringLiteral("Updates are available for Lantrovex, version 1.6"));
    EXPECT_EQ(notices[0].Notify, QStringLiteral("Please download and install latest version from "));
    EXPECT_EQ(notices[0].Link, QStringLiteral("https://example.com/lantrovex/"));
    EXPECT_EQ(Setting(NotNotify), QStringLiteral("False"));
    EXPECT_EQ(Setting(CheckDate), Today());
}

TEST_F(UpdateCheckTest, TheAutomaticCheckShowsNothingForTheRunningVersionOrWhenTheUserAskedNotToBeReminded)
{
    // The line end after the number has to be ignored for the answer to equal the running version.
    server.Serve("/versioncheck.php", HttpTestReply::Text("1.0\r\n"));
    Run(TNotifyUpdateDlg::NotifyUpdate());
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(Setting(CheckDate), Today());

    SetSetting(NotNotify, QStringLiteral("-1"));
    // This old date alone would make the check due, so only the flag holds it back. The unchanged
    // date below shows that nothing was written.
    SetSetting(CheckDate, QStringLiteral("20200101"));
    EXPECT_TRUE(TNotifyUpdateDlg::NotifyUpdate().isNull());
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(Setting(CheckDate), QStringLiteral("20200101"));
}

TEST_F(UpdateCheckTest, TheManualCheckRunsWhateverTheSettingsSayAndNamesTheLatestVersionWithItsNewsPage)
{
    // Either of these settings would hold back an automatic check.
    SetSetting(NotNotify, QStringLiteral("-1"));
    SetSetting(CheckDate, Today());
    server.Serve("/versioncheck.php", HttpTestReply::Text("1.0"));
    Run(TNotifyUpdateDlg::CheckUpdate());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].Title, QStringLiteral("Check Update"));
    EXPECT_EQ(notices[0].Header, QStringLiteral("This is the latest version (1.0) of Lantrovex"));
    EXPECT_EQ(notices[0].Notify, QStringLiteral("You can see update news on this page: "));
    EXPECT_EQ(notices[0].Link, QStringLiteral("https://example.com/update_news.php?product=Lantrovex"));

    // The way the check was started decides the title, and the comparison decides the header: the
    // title stays "Check Update" although a newer version is now offered.
    server.Serve("/versioncheck.php", HttpTestReply::Text("1.6"));
    Run(TNotifyUpdateDlg::CheckUpdate());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].Title, QStringLiteral("Check Update"));
    EXPECT_EQ(notices[1].Header, QStringLiteral("Updates are available for Lantrovex, version 1.6"));
}

TEST_F(UpdateCheckTest, AFailedManualCheckShowsWhyAndTheAutomaticOneStaysSilent)
{
    server.Serve("/broken.php", HttpTestReply::Text("<html>Error</html>", 500));
    // Offers a valid newer version behind a handshake that fails. If the failure were ignored, a
    // notice would appear and the final check for no notices would catch it.
    HttpTestServer tls(HttpTestServer::TKind::Https);
    tls.Serve("/versioncheck.php", HttpTestReply::Text("1.6"));
    const QString refused = HttpTestServer::RefusingUrl(QStringLiteral("/versioncheck.php"));
    const struct {
        QString address;
        QString error;
    } cases[] = {
        {QString(), QStringLiteral("The address of the version service is not set")},
        {server.Url(QStringLiteral("/broken.php")), QStringLiteral(": the server answered 500 Internal Server Error")},
        {refused, QStringLiteral(": Connection refused")},
        {tls.Url(QStringLiteral("/versioncheck.php")), QStringLiteral(": SSL handshake failed")},
    };
    for (const auto& c : cases) {
        SetSetting(QStringLiteral("VersionServiceUrl"), c.address);
        // Cleared before each run so that the count covers that run alone.
        dialogs.Messages.clear();
        Run(TNotifyUpdateDlg::CheckUpdate());
        ASSERT_EQ(dialogs.Messages.size(), 1) << c.address.toStdString();
        EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Cannot check for updates: ")));
        EXPECT_TRUE(dialogs.Messages[0].contains(c.error)) << dialogs.Messages[0].toStdString();

        // Without the flag the automatic check is a first run again, and so is due even when an
        // earlier row has left today's date.
        SetSetting(NotNotify, std::nullopt);
        dialogs.Messages.clear();
        Run(TNotifyUpdateDlg::NotifyUpdate());
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << c.address.toStdString();
        // A failed automatic check still stores the day, so with reminders on it is not repeated
        // at each start.
        EXPECT_EQ(Setting(CheckDate), Today());
    }
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(UpdateCheckTest, ACheckWithoutAnAnswerAtExitIsDroppedWithTheApplicationShowingAndWritingNothing)
{
    HttpTestReply silent;
    silent.Silent = true;
    server.Serve("/versioncheck.php", silent);
    QPointer<TUpdateCheck> check = TNotifyUpdateDlg::NotifyUpdate();
    ASSERT_FALSE(check.isNull());
    // The application object owns the check, which is why a check still waiting at exit goes away
    // with it.
    EXPECT_EQ(check->parent(), QCoreApplication::instance());
    // Waits for the request to reach the server, so that the deletion below hits a check that is
    // really waiting for its answer.
    for (int i = 0; i < 500 && server.Requests().isEmpty(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(server.Requests().size(), 1);

    delete check.data(); // as the application object deletes what it owns
    // Gives the event loop time to deliver anything the deleted check might have left behind.
    QTest::qWait(50);
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    // The date is stored only when a check ends, so a dropped one leaves it missing and does not
    // use up the day.
    EXPECT_EQ(Setting(CheckDate), std::nullopt);
}

// Check Update clicked again while the service has not answered: no second
// request and no second notice. A click while the automatic check waits
// makes that check answer as the one asked for.
TEST_F(UpdateCheckTest, ACheckAskedForWhileOneWaitsStartsNoOther)
{
    HttpTestReply slow = HttpTestReply::Text("1.6");
    // The delay keeps the first check waiting while the second call is made.
    slow.DelayMs = 300;
    server.Serve("/versioncheck.php", slow);
    const QPointer<TUpdateCheck> first = TNotifyUpdateDlg::CheckUpdate();
    const QPointer<TUpdateCheck> second = TNotifyUpdateDlg::CheckUpdate();
    EXPECT_EQ(second, first);
    Run(first);
    EXPECT_EQ(server.Requests().size(), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].Header, QStringLiteral("Updates are available for Lantrovex, version 1.6"));

    // The next click after the end asks again.
    Run(TNotifyUpdateDlg::CheckUpdate());
    EXPECT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(notices.size(), 2);

    slow.Body = "1.0";
    server.Serve("/versioncheck.php", slow);
    SetSetting(NotNotify, std::nullopt); // the first run: due at once
    const QPointer<TUpdateCheck> automatic = TNotifyUpdateDlg::NotifyUpdate();
    ASSERT_FALSE(automatic.isNull());
    // The click returns the waiting object and turns it into a manual check. An automatic check
    // that finds 1.0 shows nothing, so the third notice below proves the change.
    EXPECT_EQ(TNotifyUpdateDlg::CheckUpdate(), automatic);
    Run(automatic);
    EXPECT_EQ(server.Requests().size(), 3);
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[2].Title, QStringLiteral("Check Update"));
    EXPECT_EQ(notices[2].Header, QStringLiteral("This is the latest version (1.0) of Lantrovex"));
}

TEST_F(UpdateCheckTest, DoNotRemindMeAgainIsWrittenAtOnceAsTheBoxIsClicked)
{
    SetSetting(NotNotify, QStringLiteral("False"));
    TNotifyUpdateDlg notice;
    auto* box = notice.findChild<QCheckBox*>(QStringLiteral("chkNotShow"));
    EXPECT_FALSE(box->isChecked());
    // The dialog is never run or closed here, so the click itself must write the setting. The box
    // writes "-1" and "0", while a first run stores "False"; both spellings are read as flags.
    box->click();
    EXPECT_EQ(Setting(NotNotify), QStringLiteral("-1"));
    box->click();
    EXPECT_EQ(Setting(NotNotify), QStringLiteral("0"));
}

} // namespace
