/*
 * Checks how a DB2 logon option is stored, read back, validated and handed to a connection. Fill
 * gives an option a full set of values; the tests save it to the registry or to a section of a
 * session file, load it into a second option and compare the two with ExpectSameLogon. The two
 * stores differ on purpose: the registry leaves out passwords whose save flag is off, while the
 * session file keeps them, and missing keys read differently. Later tests cover command-line
 * parameters, validation texts, and copying to and from a connection and an SSH tunnel. Registry
 * contents outlive a single test, so tests that write there must remove what they wrote.
 */
#include "database/db2/UDB2DBLogonOption.h"

#include "core/crypt/UCryptUtil.h"
#include "core/settings/UIniFile.h"
#include "core/text/UStringList.h"
#include "database/db2/UConfigCliDlg.h"
#include "database/logon/USSHConnection.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/settings/Registry.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

// Parent key of the saved connections; an entry is a sub key named after the escaped connection
// name.
const QString ListKey = QStringLiteral("Software\\Quillmar\\DB2List");

// Masks the permissions down to reading and writing by group and others, so an empty result means
// that neither can read or write the file. A file with mode 0644 gives ReadGroup and ReadOther,
// one with 0600 gives nothing. Execute bits are not looked at.
QFileDevice::Permissions OthersAndGroup(const QString& file)
{
    return QFile::permissions(file) &
           (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

// Sets values that differ from what a load falls back to, such as port 50001 against 50000 and SSH
// port 2222 against 22, so a field that a save or load skips shows up in the comparison.
void Fill(TDB2DBLogonOption& o)
{
    o.Username = QStringLiteral("db2inst1");
    o.Password = QStringLiteral("secret");
    o.SavePassword = true;
    o.Database = QStringLiteral("SAMPLE");
    o.Protocol = QStringLiteral("TCPIP");
    o.Hostname = QStringLiteral("db.example.com");
    o.Port = QStringLiteral("50001");
    o.UseUnicode = QStringLiteral("True");
    o.UseSSH = true;
    o.SSHOption->SSHHost = QStringLiteral("gate.example.com");
    o.SSHOption->SSHPort = 2222;
    o.SSHOption->SSHUserName = QStringLiteral("tunnel");
    o.SSHOption->SSHSavePassword = true;
    // The blank at the end is deliberate: a store that trimmed its values would fail the
    // comparison after a round trip.
    o.SSHOption->SSHPassword = QStringLiteral("ssh pass ");
}

// Compares field by field with EXPECT, so one run reports all differences. The PasswordEncrypted
// flags are left out because a load sets them from the stored entry, while an option that was just
// filled has never been loaded.
void ExpectSameLogon(const TDB2DBLogonOption& a, const TDB2DBLogonOption& b)
{
    EXPECT_EQ(a.Username, b.Username);
    EXPECT_EQ(a.Password, b.Password);
    EXPECT_EQ(a.SavePassword, b.SavePassword);
    EXPECT_EQ(a.Database, b.Database);
    EXPECT_EQ(a.Protocol, b.Protocol);
    EXPECT_EQ(a.Hostname, b.Hostname);
    EXPECT_EQ(a.Port, b.Port);
    EXPECT_EQ(a.UseUnicode, b.UseUnicode);
    EXPECT_EQ(a.UseSSH, b.UseSSH);
    EXPECT_EQ(a.SSHOption->SSHHost, b.SSHOption->SSHHost);
    EXPECT_EQ(a.SSHOption->SSHPort, b.SSHOption->SSHPort);
    EXPECT_EQ(a.SSHOption->SSHUserName, b.SSHOption->SSHUserName);
    EXPECT_EQ(a.SSHOption->SSHSavePassword, b.SSHOption->SSHSavePassword);
    EXPECT_EQ(a.SSHOption->SSHPassword, b.SSHOption->SSHPassword);
}

class LogonOptionRegistryTest : public ::testing::Test {
protected:
    // Removes the whole list after a test. An entry left behind would turn up in the exact list of
    // names that a later test expects.
    ~LogonOptionRegistryTest() override { Registry::DeleteKey(ListKey); }
};

TEST_F(LogonOptionRegistryTest, RoundTripWithScrambledPasswords)
{
    TDB2DBLogonOption saved;
    Fill(saved);
    EXPECT_EQ(saved.ClassName(), QStringLiteral("TDB2DBLogonOption"));
    EXPECT_EQ(saved.GetListKey(), ListKey);
    EXPECT_EQ(saved.GetKindName(), QStringLiteral("DB2"));
    // The name is user@host:port:database, built from the option alone; an empty connection is
    // enough here. It also serves as the name of the registry entry.
    const QString name = saved.GetConnectionDescription(TUniConnection());
    EXPECT_EQ(name, QStringLiteral("db2inst1@db.example.com:50001:SAMPLE"));
    saved.SaveToRegistry(name);

    const QString key = saved.GetKeyPath(name);
    EXPECT_EQ(Registry::ReadString(key, QStringLiteral("Save Password")), QStringLiteral("1"));
    EXPECT_EQ(Registry::ReadString(key, QStringLiteral("PasswordEncrypted")), QStringLiteral("1"));
    // A fixed text pins the stored form: the same password has to give the same text in another
    // run, and the session file test expects this very text too.
    EXPECT_EQ(Registry::ReadString(key, QStringLiteral("Password")), QStringLiteral("bcb590b21b2a612c"));
    EXPECT_EQ(Registry::ReadString(key, QStringLiteral("SSHPort")), QStringLiteral("2222"));
    // The option holds this flag as the text True, but the registry holds 1. Loading turns it back
    // into True, which ExpectSameLogon checks below.
    EXPECT_EQ(Registry::ReadString(key, QStringLiteral("UseUnicode")), QStringLiteral("1"));
    const QString file = Registry::StorageFileName(key);
    EXPECT_FALSE(ReadFileBytes(file).contains("secret"));
    EXPECT_FALSE(ReadFileBytes(file).contains("ssh pass"));
    EXPECT_EQ(OthersAndGroup(file), QFileDevice::Permissions());

    TDB2DBLogonOption loaded;
    loaded.LoadFromRegistry(name);
    ExpectSameLogon(loaded, saved);
    // The flags tell how the passwords were stored, not what the fields hold now: after the load
    // both fields are in the clear again, as the comparison has just shown.
    EXPECT_TRUE(loaded.PasswordEncrypted);
    EXPECT_TRUE(loaded.SSHOption->SSHPasswordEncrypted);
}

// Covers what a save must leave out. Two entry names are used, so that nothing written for the
// first can hide or fake a result for the second.
TEST_F(LogonOptionRegistryTest, UnsavedPasswordsAndUnusedTunnelStayOutOfTheRegistry)
{
    TDB2DBLogonOption saved;
    Fill(saved);
    saved.SavePassword = false;
    saved.SSHOption->SSHSavePassword = false;
    saved.SaveToRegistry(QStringLiteral("a"));
    EXPECT_EQ(Registry::ReadString(saved.GetKeyPath(QStringLiteral("a")), QStringLiteral("Password")), QString(""));
    EXPECT_EQ(Registry::ReadString(saved.GetKeyPath(QStringLiteral("a")), QStringLiteral("SSHPassword")), QString(""));

    saved.UseSSH = false;
    saved.SaveToRegistry(QStringLiteral("b"));
    // Asks for the value's existence rather than its text, because an empty SSHHost would also be
    // wrong here.
    EXPECT_FALSE(Registry::ValueExists(saved.GetKeyPath(QStringLiteral("b")), QStringLiteral("SSHHost")));

    // Loading an entry without the tunnel leaves the tunnel settings as they were.
    TDB2DBLogonOption loaded;
    // Filled beforehand so that fields the load overwrites can be told from fields it leaves
    // alone.
    Fill(loaded);
    loaded.LoadFromRegistry(QStringLiteral("b"));
    EXPECT_FALSE(loaded.UseSSH);
    EXPECT_EQ(loaded.SSHOption->SSHHost, QStringLiteral("gate.example.com"));
    EXPECT_EQ(loaded.SSHOption->SSHPassword, QStringLiteral("ssh pass "));
    // Unlike the tunnel settings, the password does not survive the load: an entry saved without
    // one empties the field.
    EXPECT_EQ(loaded.Password, QString());
    EXPECT_FALSE(loaded.SavePassword);
}

TEST_F(LogonOptionRegistryTest, EntriesOfOtherVersionsReadBack)
{
    // An entry with "Server" in place of "Database", a password kept in the
    // clear, flags written as texts.
    const QString key = ListKey + QStringLiteral("\\old");
    // With no Database value the load falls back to Server, and with no PasswordEncrypted value it
    // takes the password as it stands. A session file has no such fallback for Server.
    Registry::WriteString(key, QStringLiteral("Server"), QStringLiteral("OLDDB"));
    Registry::WriteString(key, QStringLiteral("Password"), QStringLiteral("plain"));
    Registry::WriteString(key, QStringLiteral("UseUnicode"), QStringLiteral("True"));
    TDB2DBLogonOption o;
    o.LoadFromRegistry(QStringLiteral("old"));
    EXPECT_EQ(o.Database, QStringLiteral("OLDDB"));
    EXPECT_EQ(o.Password, QStringLiteral("plain"));
    EXPECT_FALSE(o.PasswordEncrypted);
    EXPECT_EQ(o.UseUnicode, QStringLiteral("True"));
    // A missing port stays empty here, whereas a session file gives 50000.
    EXPECT_EQ(o.Port, QString());

    // A tunnel entry without its port is an error of the registry read.
    Registry::WriteString(key, QStringLiteral("UseSSH"), QStringLiteral("1"));
    // The load throws instead of assuming a port. A session file without SSHPort reads as 22.
    EXPECT_EQ(ErrorOf([&] { o.LoadFromRegistry(QStringLiteral("old")); }),
              QStringLiteral("Invalid data type for 'SSHPort'"));
}

TEST_F(LogonOptionRegistryTest, ConnectionNamesWithBackslashesAndTheRecentList)
{
    TDB2DBLogonOption o;
    Fill(o);
    // A backslash separates key levels, so an unescaped u@HOST\INST would become a key INST below
    // u@HOST. Escaping writes two slashes; unescaping accepts these and the older _$slash$_ form,
    // even mixed in one name.
    EXPECT_EQ(TLogonOption::EscapeKeyName(QStringLiteral("u@HOST\\INST")), QStringLiteral("u@HOST//INST"));
    EXPECT_EQ(TLogonOption::UnescapeKeyName(QStringLiteral("a//b_$slash$_c")), QStringLiteral("a\\b\\c"));
    EXPECT_EQ(o.GetKeyPath(QStringLiteral("u@HOST\\INST")), ListKey + QStringLiteral("\\u@HOST//INST"));

    o.SaveToRegistry(QStringLiteral("u@HOST\\INST"));
    // The name is found directly below the list key, which shows that the escaped form made one
    // key and not two nested ones.
    EXPECT_TRUE(Registry::SubKeyNames(ListKey).contains(QStringLiteral("u@HOST//INST")));
    // Written by older versions with the other escape.
    Registry::WriteString(ListKey + QStringLiteral("\\v@A_$slash$_B"), QStringLiteral("Database"), QStringLiteral("B"));
    Registry::WriteString(ListKey + QStringLiteral("\\LastTime"), QStringLiteral("x"), QStringLiteral("y"));
    // The last used connection is kept per role; below, the role Source gives this name back while
    // Dest, never set, gives an empty text.
    o.SetLastServer(QStringLiteral("u@HOST\\INST"), QStringLiteral("Source"));

    // The old item has to be gone afterwards: loading replaces the contents of the list and does
    // not append. LastTime is a sub key of the list as well, but it is no connection and must not
    // be listed.
    TStringList list{QStringLiteral("stale")};
    o.LoadServerList(list);
    QStringList names = list.Items();
    // Sorted because the order in which sub keys are returned is not what this test checks.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("u@HOST\\INST"), QStringLiteral("v@A\\B")}));

    TDB2DBLogonOption loaded;
    // The remembered name comes back unescaped, so it can be passed straight to the load, which
    // escapes it again to find the key.
    loaded.LoadFromRegistry(loaded.GetLastServer(QStringLiteral("Source")));
    ExpectSameLogon(loaded, o);
    EXPECT_EQ(loaded.GetLastServer(QStringLiteral("Dest")), QString());
    // The entry listed from the older escape reads back too.
    loaded.LoadFromRegistry(QStringLiteral("v@A\\B"));
    // The name v@A\B escapes to v@A//B, yet the key was written as v@A_$slash$_B, so the load has
    // to find the entry under the older form as well.
    EXPECT_EQ(loaded.Database, QStringLiteral("B"));
    EXPECT_EQ(loaded.GetLastServer(QString()), QString());
}

class LogonOptionIniTest : public ::testing::Test {
protected:
    // Must be declared before file, whose initialiser calls it; members are initialised in order
    // of declaration.
    TestDir dir;
    // A path only: a test that needs existing contents writes them itself, and one test relies on
    // the file not being there.
    QString file = dir.File(QStringLiteral("copy.uld"));
};

// Saves into a file that already has two other sections and looser permissions, then checks the
// order of the keys, the untouched sections and the tightened access.
TEST_F(LogonOptionIniTest, SectionRoundTripKeepsOrderAndOtherSections)
{
    WriteBytes(file, "[Options]\r\nSource=T1\r\n[TargetDB]\r\nUsername=other\r\n");
    // Group and others may read the file at first, so the check after saving shows that SaveToIni
    // restricts an existing file and not just a new one.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    TDB2DBLogonOption saved;
    Fill(saved);
    saved.SavePassword = false; // the session file keeps the password all the same
    saved.SaveToIni(file, QStringLiteral("SourceDB"));

    EXPECT_EQ(OthersAndGroup(file), QFileDevice::Permissions());
    TStringList keys;
    TIniFile(file).ReadSection(QStringLiteral("SourceDB"), keys);
    // The list is compared unsorted: the order in which the keys are written is part of the format
    // being tested.
    EXPECT_EQ(keys.Items(),
              (QStringList{"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH", "DBType", "SSHHost",
                           "SSHPort", "SSHUserName", "SSHSavePassword", "SSHPasswordEncrypted", "SSHPassword",
                           "Hostname", "Port", "Username", "Database", "Protocol"}));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Password"), QString()),
              QStringLiteral("bcb590b21b2a612c"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("DBType"), QString()), QStringLiteral("DB2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("UseUnicode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Options"), QStringLiteral("Source"), QString()), QStringLiteral("T1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Username"), QString()),
              QStringLiteral("other"));
    EXPECT_FALSE(ReadFileBytes(file).contains("secret"));

    TDB2DBLogonOption loaded;
    loaded.LoadFromIni(file, QStringLiteral("SourceDB"));
    // Holds although SavePassword is off: the flag comes back as false, and the password comes
    // back all the same.
    ExpectSameLogon(loaded, saved);
}

TEST_F(LogonOptionIniTest, MissingKeysReadAsDefaults)
{
    WriteBytes(file, "[SourceDB]\r\nUsername=db2inst1\r\nDatabase=SAMPLE\r\nUseSSH=1\r\n");
    TDB2DBLogonOption o;
    o.LoadFromIni(file, QStringLiteral("SourceDB"));
    // The session file read fills in defaults of its own: port 50000, Unicode False and SSH port
    // 22, but an empty protocol and password.
    EXPECT_EQ(o.Port, QStringLiteral("50000"));
    EXPECT_EQ(o.Protocol, QString());
    EXPECT_EQ(o.Password, QString());
    EXPECT_EQ(o.UseUnicode, QStringLiteral("False"));
    EXPECT_TRUE(o.UseSSH);
    EXPECT_EQ(o.SSHOption->SSHPort, 22);
    EXPECT_FALSE(o.SSHOption->SSHSavePassword);
    // No "Server" fallback in a session file; a missing file reads as defaults.
    WriteBytes(file, "[SourceDB]\r\nServer=OLD\r\n");
    o.LoadFromIni(file, QStringLiteral("SourceDB"));
    // The option still held SAMPLE from the first load, so an empty text shows both that Server is
    // not consulted and that a missing key overwrites the old value.
    EXPECT_EQ(o.Database, QString());
    o.LoadFromIni(dir.File(QStringLiteral("missing.uld")), QStringLiteral("SourceDB"));
    EXPECT_EQ(o.Username, QString());
}

TEST_F(LogonOptionIniTest, SectionsWrittenElsewhereReadBack)
{
    // Scrambled on Windows under the default pass phrase, digits in either
    // case; an unscrambled password of an old file; the tunnel left alone
    // when the section does not use it.
    WriteBytes(file, "[SourceDB]\r\nPasswordEncrypted=1\r\nPassword=E096F32211A759A429F0E6326873B6FF\r\n"
                     "UseUnicode=1\r\nUseSSH=0\r\nSSHHost=ignored\r\n"
                     "[TargetDB]\r\nPasswordEncrypted=0\r\nPassword=plain\r\n");
    TDB2DBLogonOption o;
    // Gives the tunnel known settings, so that SSHHost=ignored would be noticed if the load took
    // it over despite UseSSH=0.
    Fill(o);
    o.LoadFromIni(file, QStringLiteral("SourceDB"));
    EXPECT_EQ(o.Password, QStringLiteral("Passw0rd!"));
    EXPECT_EQ(o.UseUnicode, QStringLiteral("True"));
    EXPECT_EQ(o.SSHOption->SSHHost, QStringLiteral("gate.example.com"));
    o.LoadFromIni(file, QStringLiteral("TargetDB"));
    // The same option has just loaded a scrambled section. The 0 in this section has to replace
    // the earlier flag, or the clear text would be unscrambled.
    EXPECT_EQ(o.Password, QStringLiteral("plain"));
}

TEST_F(LogonOptionIniTest, PasswordsThatCannotBeKeptAreRefusedBeforeWriting)
{
    TDB2DBLogonOption o;
    Fill(o);
    // Two of the four characters, U+0142 and U+017A, lie above U+00FF and cause the refusal;
    // U+00F3 lies below the limit and would pass.
    o.SSHOption->SSHPassword = QStringLiteral("\u0142\u00f3d\u017a");
    const QString refused =
        QStringLiteral("Error: the password holds a character above U+00FF, which cannot be saved.");
    EXPECT_EQ(ErrorOf([&] { o.SaveToIni(file, QStringLiteral("SourceDB")); }), refused);
    // The check runs before the first write, so a refusal leaves no half-written file, and
    // likewise no registry key below.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ErrorOf([&] { o.SaveToRegistry(QStringLiteral("x")); }), refused);
    EXPECT_FALSE(Registry::KeyExists(o.GetKeyPath(QStringLiteral("x"))));
    // Not stored, so not refused: the registry keeps unsaved passwords out.
    o.SSHOption->SSHSavePassword = false;
    // An exception here would fail the test. With the save flag off the password is not stored, so
    // its characters do not matter.
    o.SaveToRegistry(QStringLiteral("x"));
    // This fixture does not clean the registry, so the test removes its entry itself.
    Registry::DeleteKey(ListKey);

    // A stored text of the wrong length is an error, not another password.
    WriteBytes(file, "[SourceDB]\r\nPasswordEncrypted=1\r\nPassword=bcf38f2a6179da\r\n");
    // The text has 14 valid hex digits, two fewer than the full one, so the length alone is at
    // fault.
    EXPECT_EQ(ErrorOf([&] { o.LoadFromIni(file, QStringLiteral("SourceDB")); }),
              QStringLiteral("Error: the saved password has a wrong length."));
    // This text has 16 characters, the right length, so the failure comes from the digits and not
    // from the length check.
    WriteBytes(file, "[SourceDB]\r\nPasswordEncrypted=1\r\nPassword=not a hex text!!\r\n");
    EXPECT_EQ(ErrorOf([&] { o.LoadFromIni(file, QStringLiteral("SourceDB")); }),
              QStringLiteral("Error: not a Hex String"));
}

// A prefixed parameter wins over the plain one, but a blank prefixed value gives way to it.
TEST(DB2LogonOptionParams, PrefixedNamesWinWhenNotBlank)
{
    // One row: the arguments, then the values the option must hold after reading them.
    struct Case {
        QStringList args;
        QString username, password, database, protocol, hostname, port, unicode;
    };
    // In the first row db2_username=a beats username=b, and TRUE becomes true. In the second
    // DB2_PORT holds just blanks, so Port counts and is trimmed to 50002; upper and lower case in
    // names make no difference. In the third the plain name unicode is not recognised, so the flag
    // is False, and an empty protocol gives Standard.
    const Case cases[] = {
        {{"db2_username=a", "username=b", "db2_password=p", "db2_server=S", "db2_port=50001", "port=1",
          "db2_protocol=TCPIP", "db2_hostname=h", "db2_unicode=TRUE"},
         "a",
         "p",
         "S",
         "TCPIP",
         "h",
         "50001",
         "true"},
        {{"DB2_PORT=   ", "Port= 50002 ", "USERNAME=u", "password= pw ", "server=DB"},
         "u",
         "pw",
         "DB",
         "Standard",
         "",
         "50002",
         "False"},
        {{"unicode=True", "db2_protocol="}, "", "", "", "Standard", "", "", "False"},
        // A host named without a protocol does not change it: still Standard.
        {{"db2_server=DB", "db2_hostname=h", "db2_port=50003"}, "", "", "DB", "Standard", "h", "50003", "False"},
    };
    for (const Case& c : cases) {
        TDB2DBLogonOption o;
        // Filled first to show that values absent from the arguments are reset: in the third row
        // the user name goes from db2inst1 to empty.
        Fill(o);
        o.LoadFromParams(TStringList(c.args));
        EXPECT_EQ(o.Username, c.username);
        EXPECT_EQ(o.Password, c.password);
        EXPECT_EQ(o.Database, c.database);
        EXPECT_EQ(o.Protocol, c.protocol);
        EXPECT_EQ(o.Hostname, c.hostname);
        EXPECT_EQ(o.Port, c.port);
        EXPECT_EQ(o.UseUnicode, c.unicode);
        // The tunnel and the save flag are not command-line values.
        EXPECT_TRUE(o.UseSSH);
        EXPECT_TRUE(o.SavePassword);
        EXPECT_EQ(o.SSHOption->SSHHost, QStringLiteral("gate.example.com"));
    }
}

TEST(DB2LogonOptionParams, CommandLineTextReadsBack)
{
    TDB2DBLogonOption o;
    Fill(o);
    // The text starts with a blank and puts every value in quotes. Tunnel settings do not appear
    // in it.
    EXPECT_EQ(o.GetCmdLineText(),
              QStringLiteral(" db2_username=\"db2inst1\" db2_password=\"secret\" db2_server=\"SAMPLE\""
                             " db2_protocol=\"TCPIP\" db2_hostname=\"db.example.com\""
                             " db2_port=\"50001\" db2_unicode=\"True\""));
    TDB2DBLogonOption parsed;
    TStringList args;
    // Stands in for the splitting a shell would do: db2_port="50001" becomes db2_port=50001, with
    // the first and last character of the value dropped. Splitting at blanks works because none of
    // the printed values holds one.
    for (const QString& piece : o.GetCmdLineText().split(u' ', Qt::SkipEmptyParts))
        args.Add(piece.section(u'=', 0, 0) + u'=' + piece.section(u'=', 1).mid(1).chopped(1));
    parsed.LoadFromParams(args);
    // Parsing writes the flag in lower case, so True is replaced before comparing; the rest must
    // match exactly.
    EXPECT_EQ(parsed.GetCmdLineText(),
              o.GetCmdLineText().replace(QStringLiteral("\"True\""), QStringLiteral("\"true\"")));

    TDB2DBLogonOption standard;
    // Without a protocol the logon is Standard, and its description is then just user@database,
    // with no host or port.
    standard.LoadFromParams(TStringList{QStringLiteral("username=u"), QStringLiteral("server=PROD")});
    EXPECT_EQ(standard.GetConnectionDescription(TUniConnection()), QStringLiteral("u@PROD"));
}

TEST(DB2LogonOption, ValidationTextsInOrder)
{
    TDB2DBLogonOption o;
    o.ErrorText = QStringLiteral("earlier");
    // The rows run in order on one option, and each ErrorText expected depends on that. Fields are
    // checked as user name, password, server, and the first empty one gives the text. The last row
    // is valid and leaves ErrorText untouched, so it still holds the text of the fourth row.
    const struct {
        QString username, password, database, error;
        bool valid;
    } steps[] = {
        {"", "", "", "Please enter Username.", false},        {"u", "", "", "Please enter Password.", false},
        {"u", "p", "", "Please choose/enter Server.", false}, {"", "p", "DB", "Please enter Username.", false},
        {"u", "p", "DB", "Please enter Username.", true},
    };
    for (const auto& s : steps) {
        o.Username = s.username;
        o.Password = s.password;
        o.Database = s.database;
        EXPECT_EQ(o.Validate(), s.valid);
        EXPECT_EQ(o.ErrorText, s.error);
    }
}

TEST(DB2LogonOption, DescriptionAndTunnelSettings)
{
    TDB2DBLogonOption o;
    Fill(o);
    // The SSH flag is printed as -1 or 0, while UseUnicode is printed exactly as it is held, so a
    // lower-case false stays lower case.
    EXPECT_EQ(o.GetDescription(), QStringLiteral("DBType: DB2, UseSSH: -1, UseUnicode: True"));
    o.UseSSH = false;
    o.UseUnicode = QStringLiteral("false");
    EXPECT_EQ(o.GetDescription(), QStringLiteral("DBType: DB2, UseSSH: 0, UseUnicode: false"));

    TSSHConnection tunnel;
    o.SSHOption->ApplyTo(tunnel);
    EXPECT_EQ(tunnel.SSHHost, QStringLiteral("gate.example.com"));
    EXPECT_EQ(tunnel.SSHPort, 2222);
    EXPECT_EQ(tunnel.SSHUserName, QStringLiteral("tunnel"));
    EXPECT_EQ(tunnel.SSHPassword, QStringLiteral("ssh pass "));
    TSSHConnectionOption back;
    // The reverse of ApplyTo: a fresh option takes its values from the tunnel object, which need
    // not be connected.
    back.ReadFrom(tunnel);
    EXPECT_EQ(back.SSHHost, o.SSHOption->SSHHost);
    EXPECT_EQ(back.SSHPort, 2222);
    EXPECT_EQ(back.SSHPassword, o.SSHOption->SSHPassword);
}

TEST(DB2LogonOption, AppliesItselfToTheConnectionAndTheTunnel)
{
    TDB2DBLogonOption o;
    Fill(o);
    TUniConnection connection;
    TSSHConnection tunnel;
    o.ApplyTo(connection, tunnel);
    EXPECT_EQ(connection.Server(), QStringLiteral("db.example.com"));
    // The option holds the port as text and the connection as a number, so ApplyTo converts it;
    // the cases further down cover an empty and a malformed text.
    EXPECT_EQ(connection.Port(), 50001);
    EXPECT_EQ(connection.Database(), QStringLiteral("SAMPLE"));
    EXPECT_EQ(connection.Username(), QStringLiteral("db2inst1"));
    EXPECT_EQ(connection.Password(), QStringLiteral("secret"));
    EXPECT_EQ(connection.SpecificOption(QStringLiteral("UseUnicode")), QStringLiteral("True"));
    EXPECT_EQ(tunnel.SSHHost, QStringLiteral("gate.example.com"));
    EXPECT_EQ(tunnel.SSHPort, 2222);
    EXPECT_EQ(tunnel.SSHPassword, QStringLiteral("ssh pass "));
    // The description comes from the option, whatever the connection says.
    connection.SetUsername(QStringLiteral("someone else"));
    EXPECT_EQ(o.GetConnectionDescription(connection), QStringLiteral("db2inst1@db.example.com:50001:SAMPLE"));

    // A logon by catalogued alias has no port: the driver's default.
    o.Port = QString();
    o.ApplyTo(connection, tunnel);
    EXPECT_EQ(connection.Port(), 0);
    o.Port = QStringLiteral("5x");
    // The whole text has to be a number: 5x is refused and not cut down to 5.
    EXPECT_EQ(ErrorOf([&] { o.ApplyTo(connection, tunnel); }), QStringLiteral("'5x' is not a valid integer value"));

    // Read back: the tunnel is down, the server text carries the DB2 values.
    connection.SetServer(QStringLiteral("Database=PROD;Protocol=TCPIP;Hostname=h2;Port=50002"));
    connection.SetSpecificOption(QStringLiteral("UseUnicode"), QStringLiteral("False"));
    connection.SetUsername(QStringLiteral("reader"));
    TDB2DBLogonOption read;
    // Set to true so that the false expected below must come from ReadFrom, which takes the flag
    // from a tunnel that was never connected.
    read.UseSSH = true;
    read.ReadFrom(connection, tunnel);
    EXPECT_FALSE(read.UseSSH);
    EXPECT_EQ(read.SSHOption->SSHHost, QStringLiteral("gate.example.com"));
    EXPECT_EQ(read.Username, QStringLiteral("reader"));
    // Still the password from the earlier ApplyTo; just the user name, server and Unicode option
    // were changed on the connection since then.
    EXPECT_EQ(read.Password, QStringLiteral("secret"));
    EXPECT_EQ(read.UseUnicode, QStringLiteral("False"));
    EXPECT_EQ(read.Database, QStringLiteral("PROD"));
    EXPECT_EQ(read.Protocol, QStringLiteral("TCPIP"));
    EXPECT_EQ(read.Hostname, QStringLiteral("h2"));
    EXPECT_EQ(read.Port, QStringLiteral("50002"));
    connection.SetServer(QStringLiteral("db.example.com"));
    // A plain host name carries no Database or Port part, so the PROD and 50002 read before have
    // to be cleared.
    read.ReadFromConnection(connection);
    EXPECT_EQ(read.Database, QString());
    EXPECT_EQ(read.Port, QString());
}

// The driver setting is looked up on each ApplyTo, so one option and one connection serve for all
// the rows.
TEST(DB2LogonOption, TheDriverComesFromTheCliDriverSettings)
{
    const QString key = QString::fromLatin1(kCLIDriverListKey);
    TDB2DBLogonOption o;
    Fill(o);
    TUniConnection connection;
    TSSHConnection tunnel;
    struct Case {
        const char* folder;
        const char* name;
        const char* driver;
    };
    // A folder wins over a name and gives the path of the library below it; without a folder the
    // name is used, and with neither it is DB2. The last two rows show that a slash at the end of
    // the folder is not doubled.
    const Case cases[] = {
        {"", "", "DB2"}, // the section IBM's unixODBC instructions write
        {"", "DB2 11.5", "DB2 11.5"},
        {"/opt/ibm/clidriver", "DB2 11.5", "/opt/ibm/clidriver/lib/libdb2o.so"},
        {"/home/db2inst1/sqllib/", "", "/home/db2inst1/sqllib/lib/libdb2o.so"},
    };
    for (const Case& c : cases) {
        SetCLIDriverFolder(QString::fromLatin1(c.folder));
        Registry::WriteString(key, QStringLiteral("CLIDriverName"), QString::fromLatin1(c.name));
        o.ApplyTo(connection, tunnel);
        EXPECT_EQ(connection.Driver(), QString::fromLatin1(c.driver)) << c.folder << " " << c.name;
    }
    // The folder is stored as it was given, slash included; the slash is dealt with when the
    // driver path is built.
    EXPECT_EQ(GetCLIDriverFolder(), QStringLiteral("/home/db2inst1/sqllib/"));
    // No fixture cleans up here, and a value left behind would change the driver that later
    // ApplyTo calls choose.
    Registry::DeleteValue(key, QStringLiteral("CLIDriverFolder"));
    Registry::DeleteValue(key, QStringLiteral("CLIDriverName"));
}

} // namespace
