#pragma once

// The source parts registered and both test database sides logged on, for
// the tests of the table and query sources.

#include "app/source/UQuerySourceController.h"
#include "app/source/UQuerySourceOptions.h"
#include "app/source/UQuerySourceUIPackage.h"
#include "app/source/UTableSourceController.h"
#include "app/source/UTableSourceOptions.h"
#include "app/source/UTableSourceUIPackage.h"
#include "core/rtti/URttiUtil.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestDialogs.h"
#include "TestUtil.h"

namespace app_test {

// As the product's session object factory registers them.
inline void RegisterSourceParts()
{
    TRttiUtil::GetType<TTableSourceOptions>();
    TRttiUtil::GetType<TTableSourceController>();
    TRttiUtil::GetType<TTableSourceUIPackage>();
    TRttiUtil::GetType<TQuerySourceOptions>();
    TRttiUtil::GetType<TQuerySourceController>();
    TRttiUtil::GetType<TQuerySourceUIPackage>();
}

template <class T>
std::unique_ptr<T> NewByName(const QString& className)
{
    return TRttiUtil::CreateObjectAs<T>(QStringLiteral("U") + className.mid(1) + u'.' + className);
}

// "T_<name>_<pid>" in double quotes with inner quotes doubled.
inline QString Quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A database test with both sides published; tables made on the target
// are dropped again.
class SourcePartDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sides = std::make_unique<TestDatabaseSides>();
        RegisterSourceParts();
    }
    void TearDown() override
    {
        for (const QString& table : targetTables)
            ExecTarget(QStringLiteral("drop table if exists ") + Quoted(table) + QStringLiteral(" cascade"));
        sides.reset();
        DbTest::TearDown();
    }
    void ExecTarget(const QString& sql)
    {
        TUniQuery query(&sides->Target->GetConnection());
        query.SetSQL(sql);
        query.Execute();
    }
    QString CreateTargetTable(const QString& name, const QString& columns)
    {
        const QString table = UniqueName(name);
        ExecTarget(QStringLiteral("drop table if exists ") + Quoted(table) + QStringLiteral(" cascade"));
        ExecTarget(QStringLiteral("create table ") + Quoted(table) + QStringLiteral(" (") + columns + u')');
        targetTables << table;
        return table;
    }
    // The first column of the query's rows on the target.
    QStringList TargetColumn(const QString& sql)
    {
        TUniQuery query(&sides->Target->GetConnection());
        query.SetSQL(sql);
        QStringList values;
        for (query.Open(); !query.Eof(); query.Next())
            values << query.Fields(0).AsString();
        return values;
    }

    std::unique_ptr<TestDatabaseSides> sides;
    QStringList targetTables;
};

} // namespace app_test
