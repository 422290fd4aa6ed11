// What the application tells of its two database sides once they are
// connected: the database information and the system information.
#include "app/product/UBrennmox.h"
#include "core/text/UStringList.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/cli/UniConnection.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class ApplicationSidesDbTest : public DbTest {
protected:
    // Runs before the test body, so the DB2 classes are registered by the time the body makes its
    // application and logs a side on.
    ApplicationSidesDbTest() { RegisterDB2Classes(); }

    // Logs the side on as the command line does, from logon arguments.
    static void LogOn(TDBObjectFactory& side, const QString& dataSource)
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        // A refused logon ends only this helper, as ASSERT_TRUE returns from the function it
        // stands in; the calling test goes on.
        ASSERT_TRUE(side.GetDBLogon()->LogonByCmdLine(TStringList(
            QStringList{QStringLiteral("db2_server=") + dataSource, QStringLiteral("db2_username=") + config.User,
                        QStringLiteral("db2_password=") + config.Password, QStringLiteral("db2_unicode=True")})));
    }
};

TEST_F(ApplicationSidesDbTest, EachConnectedSideAddsItsTypeAndVersionAndAClosedOneNothing)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    TBrennmox app;
    app.Initialize();
    // The qualified call bypasses the override and gives the text without the database lines; each
    // expectation below is this base plus the lines of the connected sides.
    const QString base = app.TApp::SystemInfo();

    LogOn(*app.TargetDBFactory, config.TargetDsn);
    const QString version = app.TargetDBFactory->GetConnection().ServerVersion();
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(app.GetSourceDBInfo(), QString());
    EXPECT_EQ(app.GetTargetDBInfo(), QStringLiteral("DB Type: DB2\r\nVersion: ") + version);
    EXPECT_EQ(app.SystemInfo(), base + QStringLiteral("\r\nDest DB Version: ") + version);

    // Logged on second, yet listed first: the order of the lines does not follow the order of the
    // logons. Both sides are compared with the one version read from the target, so the two test
    // databases must run on the same server version.
    LogOn(*app.SourceDBFactory, config.SourceDsn);
    EXPECT_EQ(app.GetSourceDBInfo(), QStringLiteral("DB Type: DB2\r\nVersion: ") + version);
    EXPECT_EQ(app.SystemInfo(), base + QStringLiteral("\r\nSource DB Version: ") + version +
                                    QStringLiteral("\r\nDest DB Version: ") + version);

    app.TargetDBFactory->GetConnection().Disconnect();
    EXPECT_EQ(app.GetTargetDBInfo(), QString());
    EXPECT_EQ(app.SystemInfo(), base + QStringLiteral("\r\nSource DB Version: ") + version);
}

} // namespace
