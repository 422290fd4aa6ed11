/*
 * Drives the two-sided logon dialog against live DB2 databases, checking where each side's form
 * sits, what Ok, Cancel, Enter and Help do, and how a new logon reaches the recent list of both
 * sides. The fixture owns one factory per side and publishes both through global pointers, so a
 * dialog is built only once the fixture is up. Tests that run the dialog modally first queue a
 * callback in dialogs.Modals, which plays the user; message texts gather in dialogs.Messages.
 * Connections belong to the factories, so a logon outlasts a single run of the dialog.
 */
#include "app/logon/UDBToDBLogonForm.h"
#include "core/ui/UUIUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2LogonForm.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonForm.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"

#include "TestDatabase.h"
#include "TestDialogs.h"
#include "TestUrlCatcher.h"
#include "TestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Both sides as the application publishes them, logged off.
class DBToDBLogonFormDbGuiTest : public ::testing::Test {
protected:
    DBToDBLogonFormDbGuiTest()
    {
        // The DB2 classes are registered before the factories are created by that name.
        RegisterDB2Classes();
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
        target = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
        SourceDBObjectFactory = source.get();
        TargetDBObjectFactory = target.get();
    }
    // This body runs before the members are destroyed, so the globals never point at a deleted
    // factory.
    ~DBToDBLogonFormDbGuiTest() override
    {
        SourceDBObjectFactory = nullptr;
        TargetDBObjectFactory = nullptr;
    }
    // Connects a side directly, without its form. User and password are the same for both sides;
    // only the data source differs.
    static void LogOn(TDBObjectFactory& side, const QString& dataSource)
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        TUniConnection& connection = side.GetConnection();
        connection.SetDatabase(dataSource);
        connection.SetUsername(config.User);
        connection.SetPassword(config.Password);
        connection.Connect();
    }
    // Runs the dialog: `clicks` presses Ok (or whatever it does) while it is shown.
    bool Execute(TDBToDBLogonForm& form, const std::function<void()>& clicks)
    {
        // The callback refers to the caller's clicks, so it has to be used up by the Execute
        // below. It hands back the result code that the clicks left in the dialog.
        dialogs.Modals.push_back([&](QDialog& shown) {
            clicks();
            return shown.result();
        });
        return form.Execute();
    }

    // Declared first and therefore destroyed last, after both factories.
    TestDialogs dialogs;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> target;
};

TEST_F(DBToDBLogonFormDbGuiTest, EachSidesFormSitsOnItsPage)
{
    TDBToDBLogonForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Logon"));
    EXPECT_EQ(form.pgcDB->tabText(0), QStringLiteral("DB2 (Source)"));
    EXPECT_EQ(form.pgcDB->tabText(1), QStringLiteral("DB2 (Target)"));
    // The same pointer on both sides of the comparison shows that the dialog borrows the logon's
    // own form instead of creating one.
    EXPECT_EQ(form.SourceLogonForm(), source->GetDBLogon()->GetLogonForm());
    EXPECT_EQ(form.SourceLogonForm()->parentWidget(), form.tsSource.data());
    EXPECT_EQ(form.TargetLogonForm()->parentWidget(), form.tsDest.data());
    EXPECT_FALSE(form.SourceLogonForm()->isWindow());
    EXPECT_EQ(form.SourceLogonForm()->FormUseMode(), fumMultiLogon);
    EXPECT_EQ(form.btConnect->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(form.btConnect->isDefault());

    // The forms stay their logons' when the dialog goes.
    QPointer<TDBLogonForm> kept = form.SourceLogonForm();
    {
        // The second dialog takes over the same form while the first still exists. Qt deletes a
        // widget's children with it, so a form left inside at the closing brace would die there
        // and turn the QPointer null.
        TDBToDBLogonForm second;
        EXPECT_EQ(second.SourceLogonForm(), kept.data());
    }
    EXPECT_FALSE(kept.isNull());
}

TEST_F(DBToDBLogonFormDbGuiTest, OkAsksForEachSideInTurnAndExecuteTellsWhetherBothAreOpen)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TDBToDBLogonForm form;
    // Starting on the target page makes the jump to page 0 visible: Ok asks for the source first,
    // even when the other page is open.
    form.pgcDB->setCurrentIndex(1);
    EXPECT_FALSE(Execute(form, [&] {
        form.btConnect->click();
        EXPECT_EQ(form.pgcDB->currentIndex(), 0);
        form.btCancel->click();
    }));
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Please log on to source DB2")});

    LogOn(*source, config.SourceDsn);
    dialogs.Messages.clear();
    EXPECT_FALSE(Execute(form, [&] {
        // The connection was opened behind the form's back, so the label is right only if the form
        // picks up the connection's state by the time it is shown.
        EXPECT_EQ(form.SourceLogonForm()->findChild<QLabel*>(QStringLiteral("lblConnect"))->text(),
                  QStringLiteral("Connected."));
        form.btConnect->click();
        EXPECT_EQ(form.pgcDB->currentIndex(), 1);
    }));
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Please log on to target DB2")});

    // Both open: Ok closes; Cancel (or the close box) answers the same.
    LogOn(*target, config.TargetDsn);
    dialogs.Messages.clear();
    EXPECT_TRUE(Execute(form, [&] { form.btConnect->click(); }));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Execute answers from the two connections and not from the button: with both open, even
    // Cancel gives true.
    EXPECT_TRUE(Execute(form, [&] { form.btCancel->click(); }));
    EXPECT_TRUE(Execute(form, [] {}));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(DBToDBLogonFormDbGuiTest, EnterInASideConnectsThatSideAlsoAfterOkTookTheDefaultMark)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TDBToDBLogonForm form;
    form.show();
    // Qt keeps one default button a window: a button of the dialog that
    // takes and leaves the focus (as Tab does) leaves the mark on Ok.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.btCancel, &in);
    QApplication::sendEvent(form.btCancel, &out);
    auto* side = qobject_cast<TDB2LogonForm*>(form.SourceLogonForm());
    // Stops the test here, since every step below dereferences the cast form.
    ASSERT_NE(side, nullptr);
    side->SetProtocol(QStringLiteral("TCPIP"));
    side->edtHostname->setText(config.Host);
    side->edtPort->setText(QString::number(config.Port));
    side->edtServer->setEditText(config.SourceDsn);
    side->edtUsername->setText(config.User);
    side->edtPassword->setText(config.Password);
    // Return has to reach the side's own connect action. Were it to press the dialog's Ok, the
    // source would stay closed and a request to log on to it would appear instead.
    QTest::keyClick(side->edtPassword.data(), Qt::Key_Return);
    EXPECT_TRUE(source->GetConnection().Connected()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_FALSE(target->GetConnection().Connected());
    EXPECT_TRUE(form.isVisible());
}

// The first logon of a process: the database logged on to is a recent
// database at once, on both sides and at the next logon, not after a restart.
TEST_F(DBToDBLogonFormDbGuiTest, ADatabaseLoggedOnToIsARecentDatabaseOfBothSidesInTheSameProcess)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    // Clears the stored list before the dialog is built, so that entries of earlier runs cannot
    // satisfy the checks below.
    Registry::DeleteKey(source->GetDBLogon()->GetDBLogonOption().GetListKey());
    TDBToDBLogonForm form;
    auto* side = qobject_cast<TDB2LogonForm*>(form.SourceLogonForm());
    auto* other = qobject_cast<TDB2LogonForm*>(form.TargetLogonForm());
    ASSERT_NE(side, nullptr);
    ASSERT_NE(other, nullptr);
    const auto recent = [](TDB2LogonForm* logon) {
        QStringList items;
        for (int i = 0; i < logon->cbbRecentDatabases->count(); ++i)
            items << logon->cbbRecentDatabases->itemText(i);
        return items;
    };
    // An entry reads user@data source: user abc on data source XYZ is listed as abc@XYZ.
    const QString name = config.User + u'@' + config.SourceDsn;
    // Stays false if the callback never runs, so the check after Execute catches that case too.
    bool typedAndConnected = false;
    dialogs.Modals.push_back([&](QDialog& shown) {
        EXPECT_EQ(recent(side), QStringList());
        // On the button's circle: the rest of its row takes no click.
        auto* standard = side->findChild<QRadioButton*>(QStringLiteral("rbStandard"));
        QStyleOptionButton option;
        option.initFrom(standard);
        const QRect circle = standard->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, standard);
        QTest::mouseClick(standard, Qt::LeftButton, {}, circle.center());
        // Typed keys add to the text already there, so the field is emptied first.
        side->edtServer->lineEdit()->clear();
        QTest::keyClicks(side->edtServer->lineEdit(), config.SourceDsn);
        QTest::keyClicks(side->edtUsername.data(), config.User);
        QTest::keyClicks(side->edtPassword.data(), config.Password);
        QTest::mouseClick(side->btnConnect.data(), Qt::LeftButton);
        typedAndConnected = source->GetConnection().Connected();
        EXPECT_EQ(recent(side), QStringList{name});
        EXPECT_EQ(side->cbbRecentDatabases->currentText(), name);
        // The target's page, as the user turns to it.
        QTabBar* tabs = form.pgcDB->tabBar();
        // The tab's rectangle is in the tab bar's coordinates, so the click goes to the bar and
        // not to the tab widget.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(form.pgcDB->currentIndex(), 1);
        EXPECT_EQ(recent(other), QStringList{name});
        // Choosing it fills the target's form.
        EXPECT_EQ(other->cbbRecentDatabases->currentIndex(), -1);
        // With nothing selected (-1), one Down moves to index 0, the only entry.
        QTest::keyClick(other->cbbRecentDatabases.data(), Qt::Key_Down);
        EXPECT_EQ(other->edtServer->currentText(), config.SourceDsn);
        EXPECT_EQ(other->edtUsername->text(), config.User);
        QTest::mouseClick(form.btCancel.data(), Qt::LeftButton);
        return shown.result();
    });
    // Shown ahead of Execute because the callback clicks at positions taken from the laid-out
    // widgets.
    form.show();
    form.Execute();
    EXPECT_TRUE(typedAndConnected) << dialogs.Messages.join(u'\n').toStdString();

    // The next logon, after a logoff, lists it too.
    source->GetConnection().Disconnect();
    // The same dialog runs again, and each list must still hold exactly one entry: refilling it
    // without clearing would show the name twice.
    dialogs.Modals.push_back([&](QDialog& shown) {
        shown.show();
        EXPECT_EQ(recent(side), QStringList{name});
        EXPECT_EQ(recent(other), QStringList{name});
        return int(QDialog::Rejected);
    });
    form.Execute();
}

TEST_F(DBToDBLogonFormDbGuiTest, HelpOpensThePageOfTheActiveSide)
{
    TestDir dir;
    SetHelpFolder(dir.Path());
    // Has to exist before the first click on Help, so that the address is caught here.
    TestUrlCatcher catcher;
    QDir(dir.Path()).mkpath(QStringLiteral("logon"));
    const QString sourcePage = dir.File(QStringLiteral("logon/db2 (source)_logon.html"));
    // Only the source page is written. Its name is the tab's caption in lower case plus
    // _logon.html, so "DB2 (Source)" gives "db2 (source)_logon.html". The second click therefore
    // finds no file and must report the path instead of opening an address.
    WriteBytes(sourcePage, "<html></html>");

    TDBToDBLogonForm form;
    form.btnHelp->click();
    form.pgcDB->setCurrentIndex(1);
    form.btnHelp->click();
    EXPECT_EQ(catcher.Urls, QList<QUrl>{QUrl::fromLocalFile(sourcePage)});
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("The help page \"%1\" is missing.")
                                                .arg(dir.File(QStringLiteral("logon/db2 (target)_logon.html")))});
    // The help folder outlives the test, so it is reset before the temporary directory goes.
    SetHelpFolder(QString());
}

} // namespace
