/*
 * Checks that TDBObjectFactory builds matching objects from the name of a database kind, all
 * working on one shared connection. The class names are derived from the kind and looked up in a
 * fixed order: provider, logon option, dictionary. The first lookup or cast that fails decides the
 * error text, so the tests register classes step by step to move the failure along. No connection
 * is opened.
 */
#include "core/rtti/URttiUtil.h"
#include "database/db2/UDB2DBDictionary.h"
#include "database/db2/UDB2DBHelper.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UUniSqlExecutor.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/cli/UniConnection.h"

#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <gtest/gtest.h>

namespace {

TEST(DBObjectFactory, MakesTheSideOfAKind)
{
    RegisterDB2Classes();
    TDBObjectFactory factory(QStringLiteral("DB2"));
    EXPECT_EQ(factory.GetDBType(), QStringLiteral("DB2"));
    TDBLogon* logon = factory.GetDBLogon();
    ASSERT_NE(logon, nullptr);
    // Addresses are compared, since the factory must hand out the logon's own connection and not
    // an equal second one.
    EXPECT_EQ(&factory.GetConnection(), &logon->Connection());
    EXPECT_EQ(factory.GetConnection().ProviderName(), QStringLiteral("DB2"));
    EXPECT_FALSE(factory.GetConnection().LoginPrompt());
    EXPECT_FALSE(logon->IsConnected());
    EXPECT_EQ(logon->Provider().ClassName(), QStringLiteral("TDB2UniProvider"));
    EXPECT_EQ(logon->GetDBLogonOption().ClassName(), QStringLiteral("TDB2DBLogonOption"));

    ASSERT_NE(factory.GetDictionary(), nullptr);
    EXPECT_EQ(factory.GetDictionary()->ClassName(), QStringLiteral("TDB2DBDictionary"));
    EXPECT_EQ(factory.GetDictionary()->Connection(), &factory.GetConnection());
    EXPECT_EQ(factory.GetDictionary()->DBHelper().ClassName(), QStringLiteral("TDB2DBHelper"));
    // The cast gives null for an executor of another class, so the assertion below has to come
    // before its connection is read.
    auto* executor = dynamic_cast<TUniSqlExecutor*>(factory.GetSqlExecutor());
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->Connection(), &factory.GetConnection());

    EXPECT_EQ(TDBObjectFactory::CreateDBHelper(QStringLiteral("DB2"))->ClassName(), QStringLiteral("TDB2DBHelper"));
    // The lookup name repeats the kind as unit and class. "PostgreSQL Unicode" loses its second
    // word, while "SQL Server" only loses its blank and becomes SQLServer.
    EXPECT_EQ(TDBLogon::ProviderClassName(QStringLiteral("PostgreSQL Unicode")),
              QStringLiteral("PostgreSQLUniProvider.TPostgreSQLUniProvider"));
    EXPECT_EQ(TDBLogon::ProviderClassName(QStringLiteral("SQL Server")),
              QStringLiteral("SQLServerUniProvider.TSQLServerUniProvider"));

    // The command-line mode has no form to show: made on first request only,
    // never without the window mode's application object.
    EXPECT_EQ(ErrorOf([&] { logon->GetLogonForm(); }),
              QStringLiteral("The logon form is only available in the window mode"));
}

TEST(DBObjectFactory, CreationOrderAndErrorTexts)
{
    // The provider is the first class a kind asks for.
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("Oracle")); }),
              QStringLiteral("Can not find class type: OracleUniProvider.TOracleUniProvider"));
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("PostgreSQL")); }),
              QStringLiteral("Can not find class type: PostgreSQLUniProvider.TPostgreSQLUniProvider"));

    // A kind of this test only, so that its registrations stay apart: with
    // the provider known, the logon option comes next, then the dictionary.
    TRttiUtil::GetType<TDB2UniProvider>(QStringLiteral("TstUniProvider.TTstUniProvider"));
    // The provider lookup for "Tst" now succeeds, so the error moves on to the next class, whose
    // name is built from the kind in the same way.
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("Tst")); }),
              QStringLiteral("Can not find class type: UTstDBLogonOption.TTstDBLogonOption"));
    // A helper class is registered under the option's name on purpose: the lookup succeeds and the
    // cast fails. The message then gives the real class, TDB2DBHelper, and not the name it was
    // registered under.
    TRttiUtil::GetType<TDB2DBHelper>(QStringLiteral("UTstDBLogonOption.TTstDBLogonOption"));
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("Tst")); }),
              QStringLiteral("Cast Error: TObject to TDBLogonOption, Real type: TDB2DBHelper"));

    // A provider of the wrong class is named as a component's.
    TRttiUtil::GetType<TDB2DBHelper>(QStringLiteral("BadUniProvider.TBadUniProvider"));
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("Bad")); }),
              QStringLiteral("Cast Error: TComponent to TUniProvider, Real type: TDB2DBHelper"));
}

TEST(DBObjectFactory, TheLogonOptionNamesItsConnection)
{
    // A kind whose option keeps the base's description: the connection text.
    class TPlainOption : public TDB2DBLogonOption {
    public:
        // The qualified call is not virtual, so it goes past the DB2 description straight to the
        // text of TDBLogonOption.
        QString GetConnectionDescription(const TUniConnection& connection) const override
        {
            return TDBLogonOption::GetConnectionDescription(connection);
        }
    };
    TPlainOption option;
    // Never opened: the description comes from the properties alone, as user@server:port.
    TUniConnection connection;
    connection.SetUsername(QStringLiteral("db2inst1"));
    connection.SetServer(QStringLiteral("db.example.com"));
    connection.SetPort(50001);
    EXPECT_EQ(option.GetConnectionDescription(connection), QStringLiteral("db2inst1@db.example.com:50001"));
}

} // namespace
