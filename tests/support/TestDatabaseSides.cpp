/*
 * Logs on a source and a target factory, ties a convert factory to each connection, and publishes
 * all four through global pointers. Use one instance at a time, as the destructor sets the
 * pointers to null rather than to their earlier values.
 */
#include "TestDatabaseSides.h"

#include "database/db2/UDB2Classes.h"
#include "platform/cli/UniConnection.h"

#include "TestDatabase.h"

namespace {

std::unique_ptr<TDBObjectFactory> LoggedOnSide(const QString& dataSource)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("DB2"));
    TUniConnection& connection = factory->GetConnection();
    connection.SetDatabase(dataSource);
    connection.SetUsername(config.User);
    connection.SetPassword(config.Password);
    connection.Connect();
    return factory;
}

} // namespace

TestDatabaseSides::TestDatabaseSides()
{
    RegisterDB2Classes();
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    Source = LoggedOnSide(config.SourceDsn);
    Target = LoggedOnSide(config.TargetDsn);
    SourceConvert.SetConnection(&Source->GetConnection());
    TargetConvert.SetConnection(&Target->GetConnection());
    // Published last, so a failed logon leaves the globals untouched.
    SourceDBObjectFactory = Source.get();
    TargetDBObjectFactory = Target.get();
    SourceConvertObjectFactory = &SourceConvert;
    TargetConvertObjectFactory = &TargetConvert;
}

TestDatabaseSides::~TestDatabaseSides()
{
    // Runs before the members are destroyed, so the globals never point to a destroyed factory.
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
    SourceConvertObjectFactory = nullptr;
    TargetConvertObjectFactory = nullptr;
}
