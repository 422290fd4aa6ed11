// A termination signal in the middle of a copy into the test database,
// raised in this process and handed to the executor by the watcher, as the
// command-line program does.
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"
#include "platform/process/TerminationWatcher.h"

#include "CommitCutProxy.h"
#include "ConvertTestKit.h"
#include "DbCopyKit.h"
#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestUtil.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <csignal>

using namespace convert_test;

namespace {

class TSelectSourceItem : public TItemMapOptions {
    LVX_CLASS(TSelectSourceItem)
public:
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void SelectItem(int index) override { SourceSet->SelectItem(index); }
};

// Memory tables into a table of the target database.
class TDbTargetSessionFactory : public TTestSessionFactory {
public:
    QString TargetTable;

    std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& options) override
    {
        auto set = std::make_unique<TTestDestSet>(options.DestType);
        set->DestOptions = db_copy::NewTableDest(QStringLiteral("LVX"), TargetTable);
        return set;
    }
    std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions&) override
    {
        return std::make_unique<TSelectSourceItem>();
    }
};

class TerminationSignalDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sides = std::make_unique<TestDatabaseSides>();
        target = &sides->Target->GetConnection();
        table = UniqueName(QStringLiteral("SIGTERM"));
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        ExecTarget(
            QStringLiteral("create table \"%1\" (\"ID\" integer, \"N\" integer check (\"N\" < 100))").arg(table));
    }
    void TearDown() override
    {
        if (target)
            ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        DbTest::TearDown();
    }
    void ExecTarget(const QString& sql)
    {
        TUniQuery query(target);
        query.SetSQL(sql);
        query.Execute();
    }
    QStringList RunLog() const
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(ReadFileBytes(dir.File(QStringLiteral("run.log"))))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        return lines;
    }

    // Runs a session of 3000 rows (those of `refused` refused by the target)
    // into the table through the executor; `afterRecord` is called after
    // each record, before the events are processed.
    bool Run(const std::function<void(int record)>& afterRecord, const QList<int>& refused = {700})
    {
        factory.TargetTable = table;
        factory.BadFileFolder = dir.Path();
        session = factory.NewSession(QStringLiteral("TableToTable"));
        QList<QStringList> rows;
        for (int id = 1; id <= 3000; ++id)
            rows << QStringList{QString::number(id),
                                refused.contains(id) ? QStringLiteral("500") : QStringLiteral("1")};
        TestSource(*session).AddTable(QStringLiteral("NUMBERS"), {"ID", "N"}, rows);
        outputer.SetLogFile(dir.File(QStringLiteral("run.log")));
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        executor.SetProcessMessages([&, afterRecord] {
            afterRecord(++records);
            QCoreApplication::processEvents();
        });
        return executor.Execute();
    }
    // The count and the highest ID of the rows another session sees.
    QStringList TargetRows()
    {
        auto other = ConnectTestDatabase(TestSide::Target);
        TUniQuery count(other.get());
        count.SetSQL(QStringLiteral("select count(*), max(\"ID\") from \"%1\"").arg(table));
        count.Open();
        return {count.Fields(0).AsString(), count.Fields(1).AsString()};
    }

    TestDir dir;
    // The table destination writes to the target side.
    std::unique_ptr<TestDatabaseSides> sides;
    TUniConnection* target = nullptr; // the target side's
    QString table;
    TDbTargetSessionFactory factory;
    std::unique_ptr<TConvertSession> session;
    TLogConvertOutputer outputer;
    TConvertSessionExecutor executor;
    int records = 0;
};

TEST_F(TerminationSignalDbTest, SigtermMidCopyStopsTheRunWithTheTransactionRolledBackAndTheCountsLogged)
{
    // Rows 700 and 1700 are refused. At 1500 the second block is still
    // being read; at 2001 it is being written on the writer's thread, held
    // at its first row by a lock this test lets go once the stop was
    // handed on. Either way the rows after the first commit are rolled
    // back, the second block's refused row with them, and "Stopped" is
    // never followed by a commit.
    const QString wait = table + QStringLiteral("_WAIT");
    ExecTarget(QStringLiteral("create function \"%1\"() returns trigger as $$ begin"
                              " perform pg_advisory_xact_lock_shared(731946); return new; end $$ language plpgsql")
                   .arg(wait));
    const auto dropWait = qScopeGuard([&] {
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        ExecTarget(QStringLiteral("drop function if exists \"%1\"()").arg(wait));
    });
    ExecTarget(QStringLiteral("create trigger \"%1\" before insert on \"%2\" for each row when (new.\"ID\" = 1001)"
                              " execute function \"%1\"()")
                   .arg(wait, table));
    auto locker = ConnectTestDatabase(TestSide::Target);
    const auto lock = [&](const char* function) {
        TUniQuery query(locker.get());
        query.SetSQL(QStringLiteral("select %1(731946)").arg(QString::fromLatin1(function)));
        query.Open();
    };
    for (const int stopAt : {1500, 2001}) {
        SCOPED_TRACE(stopAt);
        ExecTarget(QStringLiteral("truncate table \"%1\"").arg(table));
        QFile::remove(dir.File(QStringLiteral("run.log")));
        TakeKeptBadFile(dir.File(QStringLiteral("numbers_bad.csv")));
        records = 0;
        lock("pg_advisory_lock");
        bool locked = true;
        const auto unlock = [&] {
            if (std::exchange(locked, false))
                lock("pg_advisory_unlock");
        };
        const auto unlocked = qScopeGuard(unlock);
        TTerminationWatcher watcher([&](int) {
            executor.Terminate();
            unlock();
        });
        EXPECT_TRUE(Run(
            [stopAt](int record) {
                if (record == stopAt)
                    std::raise(SIGTERM);
            },
            {700, 1700}));
        EXPECT_EQ(watcher.CaughtSignal(), SIGTERM);
        EXPECT_EQ(records, stopAt);
        const QStringList log = RunLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Stopped"))) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.filter(QStringLiteral("999 records    Elapsed: ")).size(), 1) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"Total Convert Records: 999", "End Convert"}));
        EXPECT_EQ(TargetRows(), (QStringList{"999", "1000"}));
        EXPECT_EQ(TakeKeptBadFile(dir.File(QStringLiteral("numbers_bad.csv"))),
                  QByteArray("\xEF\xBB\xBF\"700\",\"500\"\r\n"));
        EXPECT_FALSE(target->InTransaction());
    }
}

TEST_F(TerminationSignalDbTest, ARunWhoseTargetConnectionEndsLogsTheFailureAndTheCommittedRows)
{
    TUniQuery pid(target);
    pid.SetSQL(QStringLiteral("select pg_backend_pid()"));
    pid.Open();
    const QString targetPid = pid.Fields(0).AsString();
    pid.Close();
    // Ended once the second commit is in, which in blocks lands while the
    // next block is read.
    auto other = ConnectTestDatabase(TestSide::Target);
    TUniQuery count(other.get());
    count.SetSQL(QStringLiteral("select count(*) from \"%1\"").arg(table));
    bool ended = false;
    const bool result = Run([&](int record) {
        if (record < 2000 || ended)
            return;
        count.Open();
        ended = count.Fields(0).AsString() == u"1999";
        count.Close();
        if (ended)
            ExecSql(QStringLiteral("select pg_terminate_backend(%1)").arg(targetPid));
    });
    ErrorOf([&] { target->Disconnect(); });
    target->Connect();

    EXPECT_TRUE(result);
    const QStringList log = RunLog();
    // The next block (rows 2001 to 3000, sent at row 3000) finds the loss
    // when it is awaited after the last record.
    EXPECT_EQ(records, 3000);
    const int failed = int(log.indexOf(QStringLiteral("[error]\tConvert Failed")));
    ASSERT_GE(failed, 0) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\t1999 records committed before the failure.")))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"Total Convert Records: 1999", "End Convert"}));
    EXPECT_EQ(TargetRows(), (QStringList{"1999", "2000"}));
}

TEST_F(TerminationSignalDbTest, ACommitInDoubtIsLoggedWithBothCounts)
{
    // The second commit (rows 1001 to 2000, row 700 refused before) reaches
    // the server, and the connection breaks before its answer comes back.
    CommitCutProxy proxy(TestDatabaseConfig::Get().Port, 2);
    const auto reconnect = qScopeGuard([&] {
        ErrorOf([&] { target->Disconnect(); });
        target->SetServer(QString());
        target->SetPort(0);
        target->Connect();
    });
    target->Disconnect();
    target->SetServer(QStringLiteral("127.0.0.1"));
    target->SetPort(proxy.Port());
    target->Connect();

    EXPECT_TRUE(Run([](int) {}));
    EXPECT_TRUE(proxy.HasCut());
    const QStringList log = RunLog();
    ASSERT_GE(log.indexOf(QStringLiteral("[error]\tConvert Failed")), 0) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("[error]\tThe outcome of the last commit is unknown: between 999 and 1999 records committed "
                       "before the failure.")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("records committed before the failure.")).size() == 1);
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"Total Convert Records: 999", "End Convert"}));
    EXPECT_EQ(TargetRows(), (QStringList{"1999", "2000"}));
}

} // namespace
