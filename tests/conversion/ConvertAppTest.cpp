/*
 * Builds a conversion application, takes it down again, and checks the globals it publishes and
 * the links between its parts. TTestDBApp answers the questions Initialize asks, such as the
 * database kinds and whether both sides share one database, from plain fields that a test sets
 * first. The fixture registers the DB2 classes beforehand, since a kind is turned into classes by
 * name. Only one application can exist at a time, so inner blocks end one before the next is made
 * or the globals are checked. The last test needs no application and splits product names into
 * kinds.
 */
#include "conversion/batch/ULogonBatchFileCreator.h"
#include "conversion/cmdline/UConvertApp.h"
#include "conversion/cmdline/UDBConvertApp.h"
#include "conversion/session/USessionManager.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UDBReader.h"
#include "platform/cli/UniConnection.h"

#include "TestDialogs.h"
#include "TestUtil.h"
#include "WizardTestKit.h"

#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

class TTestDBApp : public TDBConvertApp {
    LVX_CLASS(TTestDBApp)
public:
    // The overrides below read these fields when Initialize runs, so a test changes them between
    // construction and that call.
    QString Source = QStringLiteral("DB2");
    QString Target = QStringLiteral("DB2");
    bool Same = false;
    bool Iso = true;

    void RunGui() override {}
    TConvertSessionObjectFactory* CreateSessionObjectFactory() override
    {
        // The application owns the factory through SessionFactory; the returned pointer is a plain
        // one to the same object.
        SessionFactory = TConvertSessionObjectFactory::New<TTestWizardFactory>();
        return SessionFactory.get();
    }
    bool UseIsoDateTimeText() override { return Iso; }
    void SetSourceDbKind() override { SourceDbKind = Source; }
    void SetTargetDbKind() override { TargetDbKind = Target; }
    bool SameDbForBoth() override { return Same; }
};

class ConvertAppTest : public ::testing::Test {
protected:
    ConvertAppTest() { RegisterDB2Classes(); }
    // The applications here turn this global on, so it is turned off again for the tests that
    // follow in the same process.
    ~ConvertAppTest() override { IsoDateTimeTextEnabled = false; }

    TestDialogs dialogs;
};

TEST_F(ConvertAppTest, ConstructionPublishesEverySideAndTeardownClearsIt)
{
    {
        // The block ends the application's life, so that the checks after it see the globals once
        // it is gone.
        TTestDBApp app;
        app.Initialize();
        EXPECT_EQ(AppInstance, &app);
        EXPECT_EQ(TConvertApp::GetConvertApp(), &app);
        EXPECT_EQ(TDBConvertApp::GetDBConvertApp(), &app);
        EXPECT_EQ(SessionObjectFactory, app.SessionFactory.get());
        EXPECT_TRUE(IsoDateTimeTextEnabled);
        // Asserted because the lines below use both pointers.
        ASSERT_TRUE(app.SourceDBFactory && app.TargetDBFactory);
        EXPECT_NE(app.SourceDBFactory.get(), app.TargetDBFactory);
        EXPECT_EQ(SourceDBObjectFactory, app.SourceDBFactory.get());
        EXPECT_EQ(TargetDBObjectFactory, app.TargetDBFactory);
        EXPECT_EQ(SourceConvertObjectFactory->Connection(), &app.SourceDBFactory->GetConnection());
        EXPECT_EQ(TargetConvertObjectFactory->Connection(), &app.TargetDBFactory->GetConnection());
        // Addresses are compared, not contents: the batch creator works on the very options the
        // user logs on with, so a later change of the logon reaches it.
        EXPECT_EQ(app.BatchFileCreator->SourceLogon, &app.SourceDBFactory->GetDBLogon()->GetDBLogonOption());
        EXPECT_EQ(app.BatchFileCreator->TargetLogon, &app.TargetDBFactory->GetDBLogon()->GetDBLogonOption());
        EXPECT_EQ(app.SessionManager->BatchFileCreator, app.BatchFileCreator.get());
        EXPECT_EQ(AppSessionManager, app.SessionManager.get());
        // Closed connections give no side information.
        EXPECT_EQ(app.GetSourceDBInfo(), QString());
        EXPECT_FALSE(app.SystemInfo().contains(QStringLiteral("DB Version")));
    }
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(SessionObjectFactory, nullptr);
    EXPECT_EQ(AppSessionManager, nullptr);
    EXPECT_EQ(SourceDBObjectFactory, nullptr);
    EXPECT_EQ(TargetDBObjectFactory, nullptr);
    EXPECT_EQ(SourceConvertObjectFactory, nullptr);
    EXPECT_EQ(TargetConvertObjectFactory, nullptr);
    // Without an application the getters throw and do not return null, so a caller need not test
    // the result.
    EXPECT_EQ(ErrorOf([] { TConvertApp::GetConvertApp(); }), QStringLiteral("TConvertApp not create."));
    EXPECT_EQ(ErrorOf([] { TDBConvertApp::GetDBConvertApp(); }), QStringLiteral("TDBConvertApp not create."));
}

TEST_F(ConvertAppTest, OneDatabaseServesBothSidesWhenAskedAndAnEmptyKindLeavesItsSideWithoutDatabase)
{
    {
        TTestDBApp app;
        app.Same = true;
        app.Initialize();
        EXPECT_EQ(app.TargetDBFactory, app.SourceDBFactory.get());
        EXPECT_EQ(TargetConvertObjectFactory->Connection(), SourceConvertObjectFactory->Connection());
        // Sharing stops at the database and its connection; each side still has a convert factory
        // of its own.
        EXPECT_NE(SourceConvertObjectFactory, TargetConvertObjectFactory);
    } // freed once: a second free would crash here
    TTestDBApp app;
    // An empty kind means that no database is created for the side. Its convert factory exists all
    // the same and has a null connection, and the batch creator gets no target logon.
    app.Target.clear();
    app.Initialize();
    EXPECT_EQ(TargetDBObjectFactory, nullptr);
    ASSERT_NE(TargetConvertObjectFactory, nullptr);
    EXPECT_EQ(TargetConvertObjectFactory->Connection(), nullptr);
    EXPECT_EQ(app.BatchFileCreator->TargetLogon, nullptr);
    EXPECT_EQ(app.GetTargetDBInfo(), QString());
}

TEST_F(ConvertAppTest, ASecondApplicationIsRefusedAndAFailedConstructionIsReportedAndUndone)
{
    {
        TTestDBApp first;
        // The constructor itself throws, so no second object comes to be, and the first must stay
        // the published one.
        EXPECT_THROW(TTestDBApp(), EAbort);
        EXPECT_EQ(AppInstance, &first);
    }
    {
        auto broken = std::make_unique<TTestDBApp>();
        // Only the target kind is unknown. The source kind is a valid one, so the checks after the
        // block also show that nothing of that side stays published.
        broken->Target = QStringLiteral("Nokind");
        EXPECT_THROW(broken->Initialize(), EAbort);
    }
    // The cause is told in one report through the dialogs; the caller gets an EAbort.
    EXPECT_EQ(dialogs.ExceptionReports,
              QStringList{QStringLiteral("Can not find class type: NokindUniProvider.TNokindUniProvider")});
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(SourceDBObjectFactory, nullptr);
}

TEST(DBConvertAppKindTest, TheProductNameNamesBothKindsAroundItsFirstTo)
{
    // A name is split at its first "To" and the parts are translated: PG and Ora become Postgres
    // and Oracle. DB2 comes back as it is, and so does the second To of SqlToTo. Without a "To"
    // both kinds are empty.
    const struct {
        const char* name;
        const char* source;
        const char* target;
    } cases[] = {
        {"PGToOra", "Postgres", "Oracle"},
        {"DB2ToMy", "DB2", "Mysql"},
        {"SqlToTo", "MsSql", "To"},
        {"Lantrovex", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDBConvertApp::DbKindFromProductName(QString::fromLatin1(c.name), true), QLatin1String(c.source));
        EXPECT_EQ(TDBConvertApp::DbKindFromProductName(QString::fromLatin1(c.name), false), QLatin1String(c.target));
    }
}

} // namespace
