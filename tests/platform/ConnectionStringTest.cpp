// Connection strings: through a data source or DSN-less, and values that
// can never add attributes of their own.
#include "platform/cli/ConnectionString.h"
#include "platform/Exception.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/cli/UniConnection.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// The driver manager reads these odbc.ini and odbcinst.ini while the object
// lives, not the machine's.
class TOdbcFiles {
public:
    TOdbcFiles(const QByteArray& odbcIni, const QByteArray& odbcInstIni)
        : m_odbcIni(qgetenv("ODBCINI")), m_odbcSysIni(qgetenv("ODBCSYSINI"))
    {
        WriteBytes(m_dir.File(QStringLiteral("odbc.ini")), odbcIni);
        WriteBytes(m_dir.File(QStringLiteral("odbcinst.ini")), odbcInstIni);
        qputenv("ODBCINI", m_dir.File(QStringLiteral("odbc.ini")).toLocal8Bit());
        qputenv("ODBCSYSINI", m_dir.Path().toLocal8Bit());
    }
    ~TOdbcFiles()
    {
        qputenv("ODBCINI", m_odbcIni);
        qputenv("ODBCSYSINI", m_odbcSysIni);
    }

private:
    TestDir m_dir;
    QByteArray m_odbcIni;
    QByteArray m_odbcSysIni;
};

TEST(ConnectionStringTest, ValuesWithSpecialCharactersAreBraced)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"plain", "plain"},
        {"IBM DB2 ODBC DRIVER", "IBM DB2 ODBC DRIVER"},
        {"pa;ss", "{pa;ss}"},
        {"a=b", "{a=b}"},
        {"x}y", "{x}}y}"},
        {"{x}", "{{x}}}"},
        {" lead", "{ lead}"},
        {"trail ", "{trail }"},
        {"p;PWD=other}", "{p;PWD=other}}}"},
    };
    for (const auto& [value, quoted] : cases)
        EXPECT_EQ(TConnectionString::QuoteValue(value), quoted) << value.toStdString();
}

// No DB2 driver runs here, so the texts the CLI driver is given are pinned.
TEST(ConnectionStringTest, DB2ThroughADataSourceOrDirect)
{
    const TOdbcFiles noneKnown("", "");
    struct Case {
        bool viaDataSource;
        const char* driver;
        const char* server;
        int port;
        const char* text; // empty: refused
    };
    const Case cases[] = {
        {true, "", "", 0, "DSN=SAMPLE;UID=db2inst1;PWD={se;cret};"},
        // A host of its own (the tunnel's local end) brings the whole TCP/IP
        // address; the database of a data source unknown here is its name.
        {true, "", "127.0.0.1", 4217,
         "DSN=SAMPLE;UID=db2inst1;PWD={se;cret};DATABASE=SAMPLE;HOSTNAME=127.0.0.1;PORT=4217;PROTOCOL=TCPIP;"},
        {true, "", "db.example", 0, ""},
        // IBM's unixODBC instructions register the driver as [DB2].
        {false, "", "db.example", 50000,
         "DRIVER=DB2;DATABASE=SAMPLE;HOSTNAME=db.example;PORT=50000;PROTOCOL=TCPIP;UID=db2inst1;PWD={se;cret};"},
        {false, "/opt/clidriver/lib/libdb2o.so", "db.example", 50000,
         "DRIVER=/opt/clidriver/lib/libdb2o.so;DATABASE=SAMPLE;HOSTNAME=db.example;PORT=50000;PROTOCOL=TCPIP;"
         "UID=db2inst1;PWD={se;cret};DescribeOutputLevel=3;"},
        {false, "", "db.example", 0, ""},
        // No host: a database the client has catalogued itself.
        {false, "", "", 0, "DRIVER=DB2;DATABASE=SAMPLE;UID=db2inst1;PWD={se;cret};"},
    };
    const TDB2UniProvider provider;
    for (const Case& c : cases) {
        TUniConnection connection;
        connection.SetDatabase(QStringLiteral("SAMPLE"));
        connection.SetUsername(QStringLiteral("db2inst1"));
        connection.SetPassword(QStringLiteral("se;cret"));
        connection.SetDriver(QString::fromLatin1(c.driver));
        connection.SetServer(QString::fromLatin1(c.server));
        connection.SetPort(c.port);
        const std::string where = std::string(c.viaDataSource ? "DSN " : "direct ") + c.server;
        if (*c.text) {
            EXPECT_EQ(provider.MakeConnectionString(connection, c.viaDataSource), QString::fromLatin1(c.text)) << where;
        } else {
            try {
                provider.MakeConnectionString(connection, c.viaDataSource);
                ADD_FAILURE() << where << ": a host without a port was taken";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Please enter the port of the DB2 server db.example.")) << where;
            }
        }
    }
    // The CLI's keep-alive, so a frozen network ends the connection.
    TUniConnection connection;
    connection.SetDatabase(QStringLiteral("SAMPLE"));
    connection.SetKeepAliveTimeout(60);
    EXPECT_EQ(provider.MakeConnectionString(connection, false), "DRIVER=DB2;DATABASE=SAMPLE;KeepAliveTimeout=60;");
    EXPECT_EQ(provider.MakeConnectionString(connection, true), "DSN=SAMPLE;KeepAliveTimeout=60;");
}

// Whether a result is editable rests on the base table, schema and column
// names the driver describes; IBM's CLI gives them only at describe level 3
// (its default is 2). Only IBM's CLI driver is asked: other drivers (the
// test database's psqlODBC) get no keyword of it.
TEST(ConnectionStringTest, IbmsCliDriverIsAskedForTheBaseNamesOfResultColumns)
{
    // A data source on IBM's CLI driver by section, one by library path,
    // and one on another driver.
    const TOdbcFiles files("[SAMPLE]\nDriver=DB2\nDatabase=SAMPLE\n\n"
                           "[BYPATH]\nDriver=/opt/ibm/clidriver/lib/libdb2o.so\n\n"
                           "[PGSAMPLE]\nDriver=PostgreSQL Unicode\nDatabase=sample\n",
                           "[DB2]\nDriver=/opt/ibm/clidriver/lib/libdb2o.so\n\n"
                           "[IBM DB2 ODBC DRIVER]\nDriver=/home/db2inst1/sqllib/lib64/libdb2.so.1\n\n"
                           "[PostgreSQL Unicode]\nDriver=/usr/lib/odbc/psqlodbcw.so\n");
    struct Case {
        bool viaDataSource;
        const char* database;
        const char* driver;
        const char* text;
    };
    const Case cases[] = {
        {true, "SAMPLE", "", "DSN=SAMPLE;UID=db2inst1;DescribeOutputLevel=3;"},
        {true, "BYPATH", "", "DSN=BYPATH;UID=db2inst1;DescribeOutputLevel=3;"},
        {true, "PGSAMPLE", "", "DSN=PGSAMPLE;UID=db2inst1;"},
        {false, "SAMPLE", "", "DRIVER=DB2;DATABASE=SAMPLE;UID=db2inst1;DescribeOutputLevel=3;"},
        {false, "SAMPLE", "IBM DB2 ODBC DRIVER",
         "DRIVER=IBM DB2 ODBC DRIVER;DATABASE=SAMPLE;UID=db2inst1;DescribeOutputLevel=3;"},
        {false, "SAMPLE", "/opt/clidriver/lib/libdb2o.so",
         "DRIVER=/opt/clidriver/lib/libdb2o.so;DATABASE=SAMPLE;UID=db2inst1;DescribeOutputLevel=3;"},
        {false, "sample", "PostgreSQL Unicode", "DRIVER=PostgreSQL Unicode;DATABASE=sample;UID=db2inst1;"},
        // A driver the driver manager does not know is no DB2 driver here.
        {false, "SAMPLE", "NO SUCH DRIVER", "DRIVER=NO SUCH DRIVER;DATABASE=SAMPLE;UID=db2inst1;"},
    };
    const TDB2UniProvider provider;
    for (const Case& c : cases) {
        TUniConnection connection;
        connection.SetDatabase(QString::fromLatin1(c.database));
        connection.SetDriver(QString::fromLatin1(c.driver));
        connection.SetUsername(QStringLiteral("db2inst1"));
        EXPECT_EQ(provider.MakeConnectionString(connection, c.viaDataSource), QString::fromLatin1(c.text))
            << c.database << " " << c.driver;
    }
}

TEST(ConnectionStringTest, SettingsOfTheConnection)
{
    TUniConnection connection;
    EXPECT_FALSE(connection.LoginPrompt());
    EXPECT_FALSE(connection.UseUnicode());
    connection.SetSpecificOption(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    EXPECT_EQ(connection.SpecificOption(QStringLiteral("useunicode")), "True");
    EXPECT_TRUE(connection.UseUnicode());
    connection.SetSpecificOption(QStringLiteral("USEUNICODE"), QStringLiteral("-1"));
    EXPECT_EQ(connection.SpecificOptionNames(), QStringList{"UseUnicode"});
    EXPECT_TRUE(connection.UseUnicode());
    connection.SetSpecificOption(QStringLiteral("UseUnicode"), QString());
    EXPECT_TRUE(connection.SpecificOptionNames().isEmpty());
    connection.SetProviderName(QStringLiteral("Oracle"));
    EXPECT_ANY_THROW(connection.Connect()); // no such provider here
    EXPECT_FALSE(connection.Connected());
}

} // namespace

#include "core/rtti/URttiUtil.h"

namespace {

TEST(ConnectionStringTest, TheProviderIsCreatedByItsQualifiedName)
{
    TRttiUtil::GetType<TDB2UniProvider>(QStringLiteral("DB2UniProvider.TDB2UniProvider"));
    const std::unique_ptr<TUniProvider> provider =
        TRttiUtil::CreateObjectAs<TUniProvider>(QStringLiteral("DB2UniProvider.TDB2UniProvider"));
    EXPECT_EQ(provider->ClassName(), "TDB2UniProvider");
    EXPECT_EQ(provider->GetProviderName(), "DB2");
    EXPECT_EQ(&TUniProvider::Find(QStringLiteral("db2")), &TUniProvider::Find(QStringLiteral("DB2")));
}

} // namespace
