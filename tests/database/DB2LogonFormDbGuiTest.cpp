/*
 * Drives the DB2 logon form against the test database and checks the connection, the status label,
 * the messages shown and what is kept in the registry. A test takes the form from one side's
 * factory, fills it by setters, by simulated keys or from a saved entry, clicks the connect button
 * and then reads the outcome from that factory's connection. The registry key of the saved entries
 * is shared state: it is emptied before each test, and a form taken afterwards fills itself from
 * what has been saved since. The two factories are also published through global pointers, which
 * have to follow whenever a factory is replaced.
 */
#include "core/rtti/URttiUtil.h"
#include "core/text/UStringList.h"
#include "database/db2/UConfigCliDlg.h"
#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/db2/UDB2LogonForm.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/logon/USSHConnection.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"
#include "platform/ssh/SshClient.h"

#include "SshTestServer.h"
#include "TestDatabase.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Next to the saved entries this key holds the last entry of each side and, in one test, the value
// CLIDriverName, so deleting it resets all of them together.
const QString ListKey = QStringLiteral("Software\\Quillmar\\DB2List");

// Both sides as the application publishes them, logged off; the saved
// connections of earlier tests forgotten.
class DB2LogonFormDbGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before the factories are built, because these are asked for
        // by the name "DB2" alone. The key is deleted before a form exists, since a new form
        // chooses a saved entry by itself.
        RegisterDB2Classes();
        Registry::DeleteKey(ListKey);
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
        target = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
        SourceDBObjectFactory = source.get();
        TargetDBObjectFactory = target.get();
    }
    void TearDown() override
    {
        // The global pointers own nothing. They are cleared before the fixture's members are
        // destroyed, so they do not outlive the factories they point to.
        SourceDBObjectFactory = nullptr;
        TargetDBObjectFactory = nullptr;
    }

    // The form comes from the side's own logon and the caller gets only a reference. A test that
    // replaces a factory therefore has to call this again and leave the old reference alone.
    static TDB2LogonForm& Form(TDBObjectFactory& side)
    {
        auto* form = TRttiUtil::CheckedCast<TDB2LogonForm>(side.GetDBLogon()->GetLogonForm());
        form->SetFormUseMode(fumMultiLogon);
        return *form;
    }
    // The test database's logon, as a user types it.
    static void Fill(TDB2LogonForm& form, const QString& database, const QString& password)
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        form.SetProtocol(QStringLiteral("TCPIP"));
        form.edtHostname->setText(config.Host);
        form.edtPort->setText(QString::number(config.Port));
        // The database box is an editable combo box: setEditText puts in a name as if typed,
        // whether or not the list contains it.
        form.edtServer->setEditText(database);
        form.edtUsername->setText(config.User);
        form.edtPassword->setText(password);
    }
    static QColor StatusColour(const TDB2LogonForm& form)
    {
        return form.lblConnect->palette().color(QPalette::WindowText);
    }
    static QStringList Saved()
    {
        // A new option object reads the list from the registry, so the result shows what was
        // really stored and not what a form still remembers.
        TStringList list;
        TDB2DBLogonOption().LoadServerList(list);
        return list.Items();
    }

    // Collects the text of the message boxes, which the tests read from Messages. Being declared
    // first, it is destroyed after both factories.
    TestDialogs dialogs;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> target;
};

// The two halves are linked by the registry alone: the first leaves two entries and a last entry
// for each side, and the second builds new factories that have to find them. The source connects
// first because its entry is what the target's form must show before it is filled.
TEST_F(DB2LogonFormDbGuiTest, EachSideConnectsRemembersItsEntryAndChoosesItAgain)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TDB2LogonForm& sourceForm = Form(*source);
    EXPECT_EQ(sourceForm.lblConnect->text(), QStringLiteral("Not Connected."));
    Fill(sourceForm, config.SourceDsn, config.Password);
    sourceForm.btnConnect->click();
    ASSERT_TRUE(source->GetConnection().Connected()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(sourceForm.lblConnect->text(), QStringLiteral("Connected."));
    EXPECT_EQ(StatusColour(sourceForm), QColor(0, 128, 0));

    // The target's form is taken only now, after the source's logon has been saved. This side has
    // no last entry of its own yet, so it shows the single one there is.
    TDB2LogonForm& targetForm = Form(*target);
    EXPECT_EQ(targetForm.edtServer->currentText(), config.SourceDsn); // the one saved entry
    Fill(targetForm, config.TargetDsn, config.Password);
    targetForm.chkSavePassword->setChecked(true);
    targetForm.btnConnect->click();
    ASSERT_TRUE(target->GetConnection().Connected());

    // An entry made by protocol TCPIP is named user@host:port:database, so user u on host h with
    // port 5432 and database d gives u@h:5432:d.
    const QString prefix = config.User + u'@' + config.Host + u':' + QString::number(config.Port) + u':';
    QStringList saved = Saved();
    // The order of the stored list is not part of the check. The expected list has the source
    // first, so the configured source name must sort before the target's.
    saved.sort();
    EXPECT_EQ(saved, (QStringList{prefix + config.SourceDsn, prefix + config.TargetDsn}));
    EXPECT_EQ(Registry::ReadString(ListKey, QStringLiteral("LastSourceServer")), prefix + config.SourceDsn);
    EXPECT_EQ(Registry::ReadString(ListKey, QStringLiteral("LastDestServer")), prefix + config.TargetDsn);

    // New sides (a new start of the program) choose each side's last entry;
    // only the target's password was to be saved.
    source = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
    target = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
    // Assigning the new factories destroyed the old ones, so the global pointers are renewed
    // before a form is asked for.
    SourceDBObjectFactory = source.get();
    TargetDBObjectFactory = target.get();
    TDB2LogonForm& sourceAgain = Form(*source);
    TDB2LogonForm& targetAgain = Form(*target);
    EXPECT_EQ(sourceAgain.cbbRecentDatabases->currentText(), prefix + config.SourceDsn);
    EXPECT_EQ(sourceAgain.edtServer->currentText(), config.SourceDsn);
    // The source connected without its password box being ticked, so its entry comes back with an
    // empty password while the target's comes back filled.
    EXPECT_EQ(sourceAgain.edtPassword->text(), QString());
    EXPECT_EQ(targetAgain.edtServer->currentText(), config.TargetDsn);
    EXPECT_EQ(targetAgain.edtPassword->text(), config.Password);
    EXPECT_EQ(targetAgain.edtPort->text(), QString::number(config.Port));

    // Choosing the other entry loads it.
    sourceAgain.cbbRecentDatabases->setCurrentText(prefix + config.TargetDsn);
    // setCurrentText changes the text but does not send textActivated, which Qt keeps for a choice
    // made by the user. The signal is therefore sent by hand, or the form would not load the
    // entry.
    emit sourceAgain.cbbRecentDatabases->textActivated(prefix + config.TargetDsn);
    EXPECT_EQ(sourceAgain.edtServer->currentText(), config.TargetDsn);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

// As a person logs on by protocol Standard: the fresh form's host and port
// (127.0.0.1:50000, where no database listens) stay in it, only hidden.
TEST_F(DB2LogonFormDbGuiTest, StandardReachesADataSourceAtItsCataloguedAddressWhateverTheHiddenHostAndPort)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TDB2LogonForm& form = Form(*source);
    // The form has to be on screen: isVisible is false for the children of a window that is not
    // shown, and the check that the host field is hidden would then pass without proving anything.
    form.show();
    // These are conditions of the test and not its result: only while the hidden fields hold an
    // address without a database does a successful logon show that they were not used.
    ASSERT_EQ(form.edtHostname->text(), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(form.edtPort->text(), QStringLiteral("50000"));
    // On its round mark: the button is wider than its caption.
    auto* standard = form.findChild<QRadioButton*>(QStringLiteral("rbStandard"));
    // Without a position mouseClick aims at the middle of the widget, which for a wide radio
    // button can lie outside the part that reacts.
    QTest::mouseClick(standard, Qt::LeftButton, {}, QPoint(6, standard->height() / 2));
    ASSERT_EQ(form.Protocol(), QStringLiteral("Standard"));
    ASSERT_FALSE(form.edtHostname->isVisible());
    // Typing replaces a selection, so text already in the box does not end up in front of the
    // name.
    form.edtServer->lineEdit()->selectAll();
    QTest::keyClicks(form.edtServer->lineEdit(), config.SourceDsn);
    QTest::keyClicks(form.edtUsername, config.User);
    QTest::keyClicks(form.edtPassword, config.Password);
    QTest::mouseClick(form.btnConnect, Qt::LeftButton);

    ASSERT_TRUE(source->GetConnection().Connected()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Connected."));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    // The name of a Standard entry leaves out host and port, although the entry itself keeps both,
    // as the checks below show.
    EXPECT_EQ(Saved(), QStringList{config.User + u'@' + config.SourceDsn});
    // Saved as the form holds it, so the entry chosen again is the same logon.
    TDB2DBLogonOption entry;
    entry.LoadFromRegistry(config.User + u'@' + config.SourceDsn);
    EXPECT_EQ(entry.Protocol, QStringLiteral("Standard"));
    EXPECT_EQ(entry.Hostname, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(entry.Port, QStringLiteral("50000"));
}

// A database name that is no data source has no catalogued address here:
// Standard still takes the form's host and port to it.
TEST_F(DB2LogonFormDbGuiTest, StandardTakesANameThatIsNoDataSourceToTheHostAndPort)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    // The test database's driver stands in for the DB2 CLI driver.
    Registry::WriteString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverName"), config.OdbcDriver);
    const QString name = QStringLiteral("NODATASOURCE");
    // If the machine had a data source of this name, the logon would go to its catalogued address
    // and the test would say nothing about host and port.
    ASSERT_FALSE(TUniConnection::IsDataSourceName(name));
    TDB2LogonForm& form = Form(*source);
    Fill(form, name, config.Password);
    // Fill has chosen TCPIP and entered host and port. Switching the protocol afterwards leaves
    // these values in the fields, and they are what the attempt must use.
    form.SetProtocol(QStringLiteral("Standard"));
    form.btnConnect->click();
    // The attempt fails, but the connection object still tells which server and port it was given.
    TUniConnection& connection = source->GetConnection();
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(connection.Server(), config.Host);
    EXPECT_EQ(connection.Port(), config.Port);
    // The driver tried that port (psqlODBC has no word for the host).
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QString::number(config.Port))) << dialogs.Messages[0].toStdString();
}

// A name typed that unixODBC does not know goes to the DB2 driver, which is
// not on this machine: the message says both, and where each is looked for.
TEST_F(DB2LogonFormDbGuiTest, ANameThatIsNoDataSourceSaysSoAndWhereTheDB2DriverIsToBeRegistered)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const TestDir dir;
    const QString settings = Registry::StorageFileName(QString::fromLatin1(kCLIDriverListKey));
    // The place %1 stays open here, and the rows below that need this sentence put in the name of
    // the section they expect.
    const QString registerIt = QStringLiteral(", which is not registered: add a section [%1] with Driver = "
                                              "<instance>/lib/libdb2o.so to ") +
                               TUniConnection::DriverFiles().join(QStringLiteral(" or "));
    // An empty driverName or folder means that the setting is not made. driverMessage is only the
    // end of the first line of the message, while explanation is its whole third line.
    const struct {
        const char* name;
        QString driverName; // the setting CLIDriverName
        QString folder;     // the DB2 CLI driver folder
        QString driverMessage;
        QString explanation;
    } cases[] = {
        {"the driver of the default name",
         {},
         {},
         QStringLiteral("Can't open lib 'DB2' : file not found"),
         QStringLiteral("Without a data source the logon asks unixODBC for the DB2 driver \"DB2\"") +
             registerIt.arg(QStringLiteral("DB2")) + QStringLiteral(" (the value CLIDriverName of ") + settings +
             QStringLiteral(" names another section), or choose the DB2 CLI driver folder in the logon form.")},
        {"a driver named by the setting",
         QStringLiteral("IBM DB2 ODBC"),
         {},
         QStringLiteral("Can't open lib 'IBM DB2 ODBC' : file not found"),
         QStringLiteral("Without a data source the logon asks unixODBC for the DB2 driver \"IBM DB2 ODBC\" (named by "
                        "the value CLIDriverName of ") +
             settings + u')' + registerIt.arg(QStringLiteral("IBM DB2 ODBC")) +
             QStringLiteral(", or choose the DB2 CLI driver folder in the logon form.")},
        {"a driver folder that holds no driver",
         {},
         dir.File(QStringLiteral("clidriver")),
         QStringLiteral(" : file not found"),
         QStringLiteral("Without a data source the logon loads the DB2 CLI driver library ") +
             dir.File(QStringLiteral("clidriver/lib/libdb2o.so")) +
             QStringLiteral(" of the DB2 CLI driver folder chosen in the logon form, which does not exist.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the driver name written for the row before, which would otherwise still be in
        // force in the row with the folder. That row stands last, so no later one inherits its
        // folder.
        Registry::DeleteKey(ListKey);
        if (!c.driverName.isEmpty())
            Registry::WriteString(ListKey, QStringLiteral("CLIDriverName"), c.driverName);
        if (!c.folder.isEmpty())
            SetCLIDriverFolder(c.folder);
        // The rows share one collector, so it is emptied for the count of exactly one message to
        // belong to this row.
        dialogs.Messages.clear();
        TDB2LogonForm& form = Form(*source);
        form.show();
        auto* standard = form.findChild<QRadioButton*>(QStringLiteral("rbStandard"));
        QTest::mouseClick(standard, Qt::LeftButton, {}, QPoint(6, standard->height() / 2));
        // keyClicks adds to what a field holds. Text left by the row before would turn the name
        // into NODATASOURCENODATASOURCE.
        for (QLineEdit* edit : {form.edtServer->lineEdit(), form.edtUsername.data(), form.edtPassword.data()})
            edit->clear();
        QTest::keyClicks(form.edtServer->lineEdit(), QStringLiteral("NODATASOURCE"));
        QTest::keyClicks(form.edtUsername, config.User);
        QTest::keyClicks(form.edtPassword, config.Password);
        QTest::mouseClick(form.btnConnect, Qt::LeftButton);

        EXPECT_FALSE(source->GetConnection().Connected());
        ASSERT_EQ(dialogs.Messages.size(), 1);
        const QStringList lines = dialogs.Messages[0].split(u'\n');
        // The lines are the driver manager's error, the remark on the data source and the advice
        // on the driver. A different count stops the test here, before the list is read by index.
        ASSERT_EQ(lines.size(), 3) << dialogs.Messages[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(c.driverMessage)) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("\"NODATASOURCE\" is no data source known to unixODBC, which reads them "
                                           "from ") +
                                TUniConnection::DataSourceFiles().join(QStringLiteral(" and ")) + u'.');
        EXPECT_EQ(lines[2], c.explanation);
        // The message is shown on screen, so the password just typed must not be repeated in it.
        EXPECT_FALSE(dialogs.Messages[0].contains(config.Password));
    }
}

// A failed logon must leave no trace in the registry, neither an entry nor a last server for the
// side. The second half shows that the form and the connection remain usable after the failure.
TEST_F(DB2LogonFormDbGuiTest, AWrongPasswordShowsCannotConnectInRedAndSavesNothing)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TDB2LogonForm& form = Form(*source);
    Fill(form, config.SourceDsn, QStringLiteral("not the password"));
    form.btnConnect->click();
    EXPECT_FALSE(source->GetConnection().Connected());
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Cannot Connect."));
    EXPECT_EQ(StatusColour(form), QColor(255, 0, 0));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_FALSE(dialogs.Messages[0].isEmpty());
    EXPECT_TRUE(Saved().isEmpty());
    EXPECT_FALSE(Registry::ValueExists(ListKey, QStringLiteral("LastSourceServer")));

    // The same form connects once the password is right.
    form.edtPassword->setText(config.Password);
    // Only the password was changed; the other fields still hold what Fill entered before the
    // failed attempt.
    form.btnConnect->click();
    EXPECT_TRUE(source->GetConnection().Connected());
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Connected."));
}

TEST_F(DB2LogonFormDbGuiTest, ASavedEntryWithSshConnectsThroughTheTunnel)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const QString user = QStringLiteral("tunnel");
    const QString password = QStringLiteral("tunnel pass");
    SshTestServer server(user, password);
    TDBLogon& logon = *source->GetDBLogon();
    {
        // The server's key is known from an earlier logon.
        SshClient probe;
        probe.Connect(QStringLiteral("127.0.0.1"), server.Port(), user, 10);
        logon.SSHConnection().KeyStorage().Add(QStringLiteral("127.0.0.1"), probe.ServerHostKey());
    }
    // The form has no SSH controls: the entry brings the tunnel's settings.
    TDB2DBLogonOption entry;
    entry.Username = config.User;
    entry.Password = config.Password;
    // Nothing is typed in this test, so both passwords must be stored with the entry, this one for
    // the database and the other for the SSH server.
    entry.SavePassword = true;
    entry.Database = config.SourceDsn;
    entry.Protocol = QStringLiteral("TCPIP");
    entry.Hostname = QStringLiteral("db.internal.example"); // reached from the SSH server only
    entry.Port = QString::number(config.Port);
    entry.UseSSH = true;
    entry.SSHOption->SSHHost = QStringLiteral("127.0.0.1");
    entry.SSHOption->SSHPort = server.Port();
    entry.SSHOption->SSHUserName = user;
    entry.SSHOption->SSHSavePassword = true;
    entry.SSHOption->SSHPassword = password;
    // Saved before the form is taken, so that the form finds it as the only entry and loads it;
    // the click below needs no further input.
    entry.SaveToRegistry(QStringLiteral("through the tunnel"));

    TDB2LogonForm& form = Form(*source);
    form.btnConnect->click();
    TUniConnection& connection = source->GetConnection();
    ASSERT_TRUE(connection.Connected()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(logon.SSHConnection().Connected());
    EXPECT_EQ(connection.Server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.Port(), logon.SSHConnection().LocalPort);
    EXPECT_TRUE(server.LastDestination().endsWith(u':' + QString::number(config.Port)));

    // Connecting again starts over: a new connection through a new tunnel.
    const int channels = server.ForwardedChannels();
    // The count is taken before the second click and has to grow. Being still connected would not
    // be enough, since the first tunnel could simply have stayed open.
    form.btnConnect->click();
    EXPECT_TRUE(connection.Connected());
    EXPECT_GT(server.ForwardedChannels(), channels);
}

} // namespace
