/*
 * Runs whole conversion sessions that copy a set of source tables and then counts or lists what
 * arrived in the target database. One test sends each table and a view to a target of the same
 * name, first replacing rows and then copying structure only; the other merges several tables into
 * one target. Each test creates its tables, fills the session's options by hand, runs it, and
 * reads the result back with SQL.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "conversion/session/UItemMapOptions.h"

#include "DestTestKit.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

class SchemaSetCopyDbTest : public TableCopyDbTest {
protected:
    std::unique_ptr<TConvertSession> NewSetSession(const char* convertType)
    {
        return factory.NewConvertSession(TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(convertType)));
    }
    // The session exposes its source set by a general type, so both levels are cast with a check
    // before the schema options can be reached. Contain does the same on the target side.
    static TSchemaChoiceOptions& Choice(TConvertSession& session)
    {
        return *TRttiUtil::CheckedCast<TSchemaChoiceOptions>(
            TRttiUtil::CheckedCast<TNItemSourceSetOptions>(&session.SourceSet())->ChoiceOptions.get());
    }
    static TSchemaContainOptions& Contain(TConvertSession& session)
    {
        return *TRttiUtil::CheckedCast<TSchemaContainOptions>(
            TRttiUtil::CheckedCast<TNItemDestSetOptions>(&session.DestSet())->ContainOptions.get());
    }
    // The count comes back as text, the first value of the result column, so tests compare it with
    // strings.
    QString Count(const QString& table)
    {
        return TargetColumn(QStringLiteral("select count(*) from ") + Quoted(table)).value(0);
    }
};

TEST_F(SchemaSetCopyDbTest, ASchemasTablesAndAViewGoIntoSameNamedTargetsThenStructOnlyCopiesNoRows)
{
    QStringList names;
    for (const char* name : {"set_one", "set_two", "set_three"}) {
        const QString table =
            CreateTable(QString::fromLatin1(name), QStringLiteral("\"ID\" integer, \"T\" varchar(9)"));
        // Two rows in each source table, and so two in the view over the first one.
        ExecSql(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" values (1, 'a'), (2, 'b')"));
        names << table;
    }
    const QString view = UniqueName(QStringLiteral("set_view"));
    ExecSql(QStringLiteral("create view ") + Quoted(view) + QStringLiteral(" as select * from ") + Quoted(names[0]));
    names << view;
    for (const QString& name : names) {
        // Cuts the first two characters and the last underscore part from the unique source name:
        // X_SET_ONE_7 has its last underscore at 9, so mid(2, 7) gives set_one. The insert below
        // uses the full source name, so CreateTargetTable must arrive at that same name again.
        CreateTargetTable(name.mid(2, name.lastIndexOf(u'_') - 2).toLower(), QStringLiteral("\"ID\" integer, \"T\" "
                                                                                            "varchar(9)"));
        // One old row in each target tells the load types apart: Replace leaves 2 rows, appending
        // would leave 3.
        ExecTarget(QStringLiteral("insert into ") + Quoted(name) + QStringLiteral(" values (9, 'old')"));
    }

    auto session = NewSetSession("TableSetToTableSet");
    TSchemaChoiceOptions& choice = Choice(*session);
    // Views are switched on before the refresh so that the reloaded list can include the chosen
    // view.
    choice.SchemaOptions->ShowViews = true;
    choice.SchemaOptions->RefreshTables();
    choice.ItemsOptions->SelectedItems = TStringList(names);
    auto& map = *TRttiUtil::CheckedCast<TNToNItemMapOptions>(&session->ItemMap());
    map.SourceColumnOptions->SetSourceItems(TStringList(names));
    Contain(*session).BatchOptions->LoadType = TDestTableOptions::Replace;
    Contain(*session).AfterLoad();
    const QString log = Run(*session).join(u'\n');
    for (const QString& name : names)
        EXPECT_EQ(Count(name), QStringLiteral("2")) << name.toStdString() << "\n" << log.toStdString();

    Contain(*session).BatchOptions->LoadType = TDestTableOptions::StructOnly;
    // The targets are emptied first, so a count of 0 means the second run brought no rows.
    for (const QString& name : names)
        ExecTarget(QStringLiteral("delete from ") + Quoted(name));
    Run(*session);
    for (const QString& name : names)
        EXPECT_EQ(Count(name), QStringLiteral("0")) << name.toStdString();
    EXPECT_FALSE(Contain(*session).IsNewItem(names[0]));
}

TEST_F(SchemaSetCopyDbTest, SimilarTablesIntoOneDeleteOnceAndEveryRowArrives)
{
    QStringList names;
    for (const char* name : {"sim_a", "sim_b", "sim_c"}) {
        const QString table = CreateTable(QString::fromLatin1(name), QStringLiteral("\"ID\" integer"));
        names << table;
    }
    // No ID repeats across the three sources, so the final list shows which table's rows are
    // missing if any are.
    ExecSql(QStringLiteral("insert into ") + Quoted(names[0]) + QStringLiteral(" values (1), (2)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(names[1]) + QStringLiteral(" values (3)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(names[2]) + QStringLiteral(" values (4), (5), (6)"));
    const QString target = CreateTargetTable(QStringLiteral("sim_all"), QStringLiteral("\"ID\" integer"));
    ExecTarget(QStringLiteral("insert into ") + Quoted(target) + QStringLiteral(" values (99)"));

    auto session = NewSetSession("TableSetToTable");
    Choice(*session).ItemsOptions->SelectedItems = TStringList(names);
    auto& dest = *TRttiUtil::CheckedCast<TTableDestOptions>(session->DestSet().DestOptions.get());
    dest.SetTableName(target);
    // The target must be cleared once for the whole set. Clearing it before each table would leave
    // only 4, 5 and 6, and not clearing it at all would keep 99.
    dest.SetLoadType(TDestTableOptions::Replace);
    const QString log = Run(*session).join(u'\n');
    EXPECT_EQ(TargetColumn(QStringLiteral("select \"ID\" from ") + Quoted(target) + QStringLiteral(" order by 1")),
              (QStringList{"1", "2", "3", "4", "5", "6"}))
        << log.toStdString();
}

} // namespace
