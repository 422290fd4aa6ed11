// Connection strings: through a data source or DSN-less, and values that
// can never add attributes of their own.
#include "platform/cli/ConnectionString.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/cli/UniConnection.h"

#include <gtest/gtest.h>

namespace {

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

TEST(ConnectionStringTest, DB2ThroughADataSourceOrDirect)
{
    TUniConnection connection;
    connection.SetDatabase(QStringLiteral("SAMPLE"));
    connection.SetUsername(QStringLiteral("db2inst1"));
    connection.SetPassword(QStringLiteral("se;cret"));
    const TDB2UniProvider provider;

    EXPECT_EQ(provider.MakeConnectionString(connection, true), "DSN=SAMPLE;UID=db2inst1;PWD={se;cret};");
    connection.SetServer(QStringLiteral("db.example"));
    connection.SetPort(50000);
    EXPECT_EQ(provider.MakeConnectionString(connection, true),
              "DSN=SAMPLE;UID=db2inst1;PWD={se;cret};HOSTNAME=db.example;PORT=50000;");
    EXPECT_EQ(provider.MakeConnectionString(connection, false),
              "DRIVER=IBM DB2 ODBC DRIVER;DATABASE=SAMPLE;HOSTNAME=db.example;PORT=50000;PROTOCOL=TCPIP;"
              "UID=db2inst1;PWD={se;cret};");
    connection.SetDriver(QStringLiteral("/opt/clidriver/lib/libdb2o.so"));
    connection.SetPort(0);
    EXPECT_EQ(provider.MakeConnectionString(connection, false),
              "DRIVER=/opt/clidriver/lib/libdb2o.so;DATABASE=SAMPLE;HOSTNAME=db.example;PROTOCOL=TCPIP;"
              "UID=db2inst1;PWD={se;cret};");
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
    EXPECT_ANY_THROW(connection.Connect());  // no such provider here
    EXPECT_FALSE(connection.Connected());
}

}  // namespace

#include "core/URttiUtil.h"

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

}  // namespace
