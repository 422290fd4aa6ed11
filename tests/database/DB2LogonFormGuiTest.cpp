/*
 * Drives the DB2 logon form through its own widgets and checks the messages, the status text and
 * the option values that result. The fixture clears the saved connections, builds a logon for
 * "DB2" and keeps a pointer to its form, so the tests start from the same defaults. A click on the
 * connect button checks the input, writes the edits to the logon's option and only then tries to
 * connect, so the option can be read even after a failed attempt. Message boxes and modal dialogs
 * go to the shared dialogs object, which records the texts and runs queued answers.
 */
#include "core/rtti/URttiUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UHyperLink.h"
#include "core/ui/UUIUtil.h"
#include "database/db2/UConfigCliDlg.h"
#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/db2/UDB2LogonForm.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"

#include "TestDialogs.h"
#include "TestUrlCatcher.h"
#include "TestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString ListKey = QStringLiteral("Software\\Quillmar\\DB2List");

class DB2LogonFormGuiTest : public ::testing::Test {
protected:
    // The classes must be registered before the logon is built, because it finds its DB2 parts by
    // name from the kind "DB2".
    DB2LogonFormGuiTest()
    {
        RegisterDB2Classes();
        // Has to run before the form is made: entries saved by an earlier test would fill the
        // recent list and replace the defaults.
        Registry::DeleteKey(ListKey);
        logon = std::make_unique<TDBLogon>(QStringLiteral("DB2"));
        form = TRttiUtil::CheckedCast<TDB2LogonForm>(logon->GetLogonForm());
        form->SetFormUseMode(fumMultiLogon);
    }
    // Refers to the logon's own option object, not to a copy, so a test reads what the last
    // connect click wrote.
    TDB2DBLogonOption& Option() { return *TRttiUtil::CheckedCast<TDB2DBLogonOption>(&logon->GetDBLogonOption()); }

    // Declared first, so it exists before the constructor body makes the form and is destroyed
    // after the logon.
    TestDialogs dialogs;
    std::unique_ptr<TDBLogon> logon;
    // A plain pointer that the fixture never deletes; it is used only while logon is alive.
    TDB2LogonForm* form = nullptr;
};

// The defaults fill host, port and database but no username, so the username check is the first
// one a user has to satisfy.
TEST_F(DB2LogonFormGuiTest, AFormWithoutSavedConnectionsKeepsItsDefaults)
{
    EXPECT_EQ(form->cbbRecentDatabases->count(), 0);
    EXPECT_EQ(form->Protocol(), QStringLiteral("TCPIP"));
    EXPECT_EQ(form->edtHostname->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form->edtPort->text(), QStringLiteral("50000"));
    EXPECT_EQ(form->edtServer->currentText(), QStringLiteral("sample"));
    EXPECT_TRUE(form->edtUsername->text().isEmpty());
    EXPECT_EQ(form->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form->chkSavePassword->isChecked());
    EXPECT_TRUE(form->chkUseUnicode->isChecked());
    EXPECT_EQ(form->btnConnect->text(), QStringLiteral("Connect"));
    EXPECT_TRUE(form->btnConnect->isDefault());
    EXPECT_EQ(form->lblConnect->text(), QStringLiteral("Not Connected."));
    EXPECT_EQ(form->JvLinkLabel1->text().contains(QStringLiteral("Configure DB2 CLI Driver")), true);
}

// One form passes through the modes in turn, so each SetFormUseMode call must replace what the
// previous mode left: the button goes from "Connect" to "Test Connection" and back.
TEST_F(DB2LogonFormGuiTest, TheModesChangeCaptionsAndWhatIsShown)
{
    form->SetFormUseMode(fumConfig);
    EXPECT_EQ(form->btnConnect->text(), QStringLiteral("Test Connection"));
    EXPECT_TRUE(form->lblConnect->text().isEmpty());
    form->ShowStatus(TDBLogonForm::TStatus::Connected);
    EXPECT_EQ(form->lblConnect->text(), QStringLiteral("Successful!"));

    form->SetFormUseMode(fumSingleLogon);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Logon - Lantrovex"));
    EXPECT_EQ(form->btnConnect->text(), QStringLiteral("Connect"));

    form->SetFormUseMode(fumSwitchLogon);
    // The form is never shown in this test, so isVisible() would be false for every widget and
    // prove nothing; isVisibleTo(form) tells whether the widget itself was hidden.
    EXPECT_FALSE(form->btnConnect->isVisibleTo(form));
    EXPECT_FALSE(form->btnHelp->isVisibleTo(form));
    EXPECT_FALSE(form->lblConnect->isVisibleTo(form));
}

// Each step fills just the field that the previous message asked for, so the next click gets one
// check further: with the host set to "db", the port is the next complaint.
TEST_F(DB2LogonFormGuiTest, ConnectValidatesTheInputInItsOrder)
{
    form->edtHostname->clear();
    form->edtPort->clear();
    form->edtServer->setEditText(QString());
    const std::vector<std::pair<std::function<void()>, QString>> steps = {
        {[] {}, QStringLiteral("Please input Hostname.")},
        {[&] { form->edtHostname->setText(QStringLiteral("db")); }, QStringLiteral("Please input Port.")},
        {[&] { form->edtPort->setText(QStringLiteral("1")); }, QStringLiteral("Please input Database.")},
        {[&] { form->edtServer->setEditText(QStringLiteral("SAMPLE")); }, QStringLiteral("Please input Username.")},
        {[&] { form->edtUsername->setText(QStringLiteral("me")); }, QStringLiteral("Please input edtPassword.")},
    };
    for (const auto& [change, message] : steps) {
        change();
        // The recorded messages add up over clicks; without this the comparison with a single
        // message would fail from the second step on.
        dialogs.Messages.clear();
        form->btnConnect->click();
        // Comparing the whole list also proves that a click stops at the first empty field: the
        // first one reports only the hostname although port, database and username are empty too.
        EXPECT_EQ(dialogs.Messages, QStringList{message});
        // An attempt that was really made and failed would read "Cannot Connect.", so this shows
        // that the check comes before it.
        EXPECT_EQ(form->lblConnect->text(), QStringLiteral("Not Connected."));
    }
    // "Standard" asks for neither host nor port.
    form->edtHostname->clear();
    form->edtPort->clear();
    form->SetProtocol(QStringLiteral("Standard"));
    dialogs.Messages.clear();
    form->btnConnect->click();
    // Database and username are still filled in from the steps above, which leaves the password as
    // the first check to fail.
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Please input edtPassword.")});
}

TEST_F(DB2LogonFormGuiTest, StandardHidesHostAndPortButTheOptionStillGetsThem)
{
    // Children of a form that is not shown are never visible, so without this the hidden checks
    // would pass for nothing and the last two checks would fail.
    form->show();
    form->SetProtocol(QStringLiteral("Standard"));
    for (QWidget* w : {static_cast<QWidget*>(form->edtHostname), static_cast<QWidget*>(form->edtPort),
                       static_cast<QWidget*>(form->lblHostname), static_cast<QWidget*>(form->lblPort)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    form->edtServer->setEditText(QStringLiteral("SAMPLE"));
    form->edtUsername->setText(QStringLiteral("me"));
    form->edtPassword->setText(QStringLiteral("secret"));
    form->chkUseUnicode->setChecked(false);
    // The port edit takes digits only.
    form->edtPort->clear();
    // Typed key by key, since setText does not ask a validator. Of "5a0-1" the keys 5, 0 and 1 get
    // through, giving "501", and the edit takes them although it is hidden.
    QTest::keyClicks(form->edtPort, QStringLiteral("5a0-1"));
    EXPECT_EQ(form->edtPort->text(), QStringLiteral("501"));

    form->btnConnect->click(); // fails: nothing listens, no driver; the option was written first
    TDB2DBLogonOption& option = Option();
    EXPECT_EQ(option.Protocol, QStringLiteral("Standard"));
    // This test never touches the host edit, so the default reaches the option from a hidden
    // field.
    EXPECT_EQ(option.Hostname, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(option.Port, QStringLiteral("501"));
    EXPECT_EQ(option.UseUnicode, QStringLiteral("False"));
    EXPECT_EQ(option.GetConnectionDescription(logon->Connection()), QStringLiteral("me@SAMPLE"));
    EXPECT_EQ(form->lblConnect->text(), QStringLiteral("Cannot Connect."));

    form->SetProtocol(QStringLiteral("TCPIP"));
    EXPECT_TRUE(form->edtHostname->isVisible());
    EXPECT_TRUE(form->lblPort->isVisible());
}

// A port that can't be converted must not stop the loading of an entry: it costs one message and
// an empty port edit, while the other fields are still filled.
TEST_F(DB2LogonFormGuiTest, AnEntryWithABadPortShowsTheErrorAndFillsTheRest)
{
    TDB2DBLogonOption entry;
    entry.Username = QStringLiteral("me");
    entry.Database = QStringLiteral("ORDERS");
    entry.Protocol = QStringLiteral("TCPIP");
    entry.Hostname = QStringLiteral("db.example");
    entry.Port = QStringLiteral("50x00");
    entry.UseUnicode = QStringLiteral("False");
    entry.SaveToRegistry(QStringLiteral("bad port"));
    entry.Port = QString();
    entry.Database = QStringLiteral("EMPTYPORT");
    // Saved from the same object, so this entry shares username, host and protocol with "bad port"
    // and differs only in database and port.
    entry.SaveToRegistry(QStringLiteral("no port"));

    // Chosen at start (the only other entry is the last one used).
    entry.SetLastServer(QStringLiteral("bad port"), QString());
    // Asking for the form again loads the last used entry into the form that the fixture's pointer
    // already refers to.
    logon->GetLogonForm();
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("'50x00' is not a valid integer value")});
    EXPECT_TRUE(form->edtPort->text().isEmpty());
    EXPECT_EQ(form->edtServer->currentText(), QStringLiteral("ORDERS"));
    EXPECT_EQ(form->edtHostname->text(), QStringLiteral("db.example"));
    EXPECT_EQ(form->edtUsername->text(), QStringLiteral("me"));
    EXPECT_FALSE(form->chkUseUnicode->isChecked());

    // The form stays usable: an entry without a port is no error, and a
    // port typed in counts.
    dialogs.Messages.clear();
    // Emitted by hand because Qt sends textActivated only for a choice made by the user, not for
    // one set in code.
    emit form->cbbRecentDatabases->textActivated(QStringLiteral("no port"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(form->edtServer->currentText(), QStringLiteral("EMPTYPORT"));
    form->edtPort->setText(QStringLiteral("50000"));
    // Needed only to get past the password check, so that the click goes on to write the port to
    // the option.
    form->edtPassword->setText(QStringLiteral("x"));
    form->btnConnect->click();
    EXPECT_EQ(Option().Port, QStringLiteral("50000"));
}

TEST_F(DB2LogonFormGuiTest, TheCliDriverFolderIsStoredAndUsedByADataSourcelessLogon)
{
    TestDir dir;
    const QString folder = dir.File(QStringLiteral("clidriver"));
    TConfigCliDlg& dialog = form->ConfigCliDlg();
    // Queued before the link is activated, because the dialog runs modally inside that signal and
    // the answer has to be waiting. Returning shown.result() passes on what the buttons set.
    dialogs.Modals.push_back([&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Configure DB2 CLI Driver"));
        // Blanks alone count as no folder. The refusal leaves the dialog open, so the second save
        // in the same run can succeed.
        dialog.edtFolder->SetFileName(QStringLiteral("  "));
        dialog.btnSave->click(); // refused: no folder
        EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Please enter DB2 CLI driver folder.")});
        dialog.edtFolder->SetFileName(folder);
        dialog.btnSave->click();
        return shown.result();
    });
    emit form->JvLinkLabel1->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(dialog.Saved());
    EXPECT_EQ(GetCLIDriverFolder(), folder);
    // PATH is split first so that a whole entry has to match, not just a part of a longer path.
    EXPECT_TRUE(qEnvironmentVariable("PATH").split(QDir::listSeparator()).contains(folder + QStringLiteral("/bin")));

    // A database that names no data source connects through the library in that folder.
    TDB2DBLogonOption option;
    option.Database = QStringLiteral("SAMPLE");
    option.Hostname = QStringLiteral("db.example");
    option.Port = QStringLiteral("50000");
    TUniConnection connection;
    option.WriteToConnection(connection);
    const QString library = folder + QStringLiteral("/lib/libdb2o.so");
    // The driver is the full path of the library below the stored folder, and the connection
    // string then begins with "DRIVER=" and that path.
    EXPECT_EQ(connection.Driver(), library);
    EXPECT_TRUE(
        TDB2UniProvider().MakeConnectionString(connection, false).startsWith(QStringLiteral("DRIVER=") + library))
        << TDB2UniProvider().MakeConnectionString(connection, false).toStdString();

    // Shown again with the stored folder; Cancel (or the close box) saves nothing.
    dialogs.Modals.push_back([&](QDialog& shown) {
        EXPECT_EQ(dialog.edtFolder->FileName(), folder);
        dialog.edtFolder->SetFileName(QStringLiteral("/elsewhere"));
        dialog.btnCancel->click();
        return shown.result();
    });
    EXPECT_FALSE(dialog.Execute());
    // Returns Rejected without pressing a button, as closing the window would.
    dialogs.Modals.push_back([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(dialog.Execute());
    // Still the folder from the first run: "/elsewhere" was typed but dropped by Cancel.
    EXPECT_EQ(GetCLIDriverFolder(), folder);
}

// The page is looked up at each click, so the same button first names the missing file and then
// opens it once it has been written.
TEST_F(DB2LogonFormGuiTest, HelpOpensTheKindsPageOrNamesTheMissingOne)
{
    TestDir dir;
    SetHelpFolder(dir.Path());
    TestUrlCatcher catcher;
    form->btnHelp->click();
    const QString page = dir.File(QStringLiteral("logon/db2_logon.html"));
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("The help page \"%1\" is missing.").arg(page)});
    EXPECT_TRUE(catcher.Urls.isEmpty());

    QDir(dir.Path()).mkpath(QStringLiteral("logon"));
    WriteBytes(page, "<html></html>");
    form->btnHelp->click();
    EXPECT_EQ(catcher.Urls, QList<QUrl>{QUrl::fromLocalFile(page)});

    // No browser: said, with the page to open by hand, as Help > Content does.
    const auto previous = THyperLink::SetUrlOpener([](const QUrl&) { return false; });
    QTest::mouseClick(form->btnHelp.data(), Qt::LeftButton);
    // The opener is program-wide, so the one that was in place before is put back as soon as the
    // click is done.
    THyperLink::SetUrlOpener(previous);
    // The list is not cleared in this test: index 0 holds the missing page message, and the
    // successful click added none. value(1) gives an empty string instead of failing hard if there
    // is no second message.
    EXPECT_EQ(dialogs.Messages.value(1),
              QStringLiteral("There is no application associated with the given filename extension.\n") + page);
    // The help folder outlives the test, so it must not go on pointing into this test's directory.
    SetHelpFolder(QString());
}

} // namespace
