#include "app/sides/UDBTableStruct.h"
#include "core/system/USystemUtil.h"
#include "database/readwrite/UUniDBReader.h"

#include "AppTestKit.h"
#include "DbCopyKit.h"
#include "TestUtil.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace app_test;

namespace {

class QuerySourceDbTest : public SourcePartDbTest {
protected:
    std::unique_ptr<TQuerySourceOptions> NewSource(const QString& sql)
    {
        auto source = NewByName<TQuerySourceOptions>(QStringLiteral("TQuerySourceOptions"));
        source->QueryOptions->Sql = sql;
        return source;
    }
};

TEST_F(QuerySourceDbTest, TheReaderAndTheProbeRunTheQueryWithoutOneTrailingSemicolon)
{
    const QString table = CreateTable(QStringLiteral("q"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10)"));
    const QString select = QStringLiteral("select \"NAME\", \"ID\" from ") + Quoted(table);
    struct TCase {
        QString Typed;
        QString Runs;
    };
    for (const TCase& c :
         {TCase{select + QStringLiteral(" ;  "), select + u' '},
          TCase{QStringLiteral("  ") + select + QStringLiteral(";;"), select + u';'}, TCase{select, select}}) {
        SCOPED_TRACE(c.Typed.toStdString());
        auto source = NewSource(c.Typed);
        source->ConfigDataReader();
        auto& reader = *TRttiUtil::CheckedCast<TUniDBReader>(&source->Reader());
        EXPECT_EQ(reader.SourceKind, QStringLiteral("Query"));
        EXPECT_EQ(reader.Sql, c.Runs);
        EXPECT_EQ(source->GetRunSql(), c.Runs);
    }
    auto source = NewSource(select + QStringLiteral(" ;  "));
    source->FillTableStruct();
    EXPECT_EQ(source->TableStruct().FieldNames.Items(), (QStringList{"NAME", "ID"}));
    EXPECT_EQ(source->GetItemName(), QStringLiteral("Data"));
    EXPECT_EQ(source->BaseName, QStringLiteral("Data"));
}

TEST_F(QuerySourceDbTest, AQueryCopiedThroughTheEngineArrivesAsItsResult)
{
    const QString table = CreateTable(QStringLiteral("qsrc"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" values (1, 'a'), (2, 'b'), (3, 'c')"));
    const QString target =
        CreateTargetTable(QStringLiteral("qdst"), QStringLiteral("\"N\" varchar(20), \"I\" integer"));
    const QString query = QStringLiteral("select \"NAME\" || '!' as \"N\", \"ID\" * 10 as \"I\" from ") +
                          Quoted(table) + QStringLiteral("\r\nwhere \"ID\" > 1;");
    auto source = NewSource(query);
    auto dest = db_copy::NewTableDest(QStringLiteral("LVX"), target);
    db_copy::TCopyRun run(*source, *dest);
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(TargetColumn(QStringLiteral("select \"N\" || '|' || \"I\" from ") + Quoted(target) +
                           QStringLiteral(" order by \"I\"")),
              (QStringList{"b!|20", "c!|30"}));
}

TEST_F(QuerySourceDbTest, AQuerysRejectedRowsGoToAFileNamedAfterTheItemReadableByTheUserOnly)
{
    const QString target = CreateTargetTable(QStringLiteral("qbad"), QStringLiteral("\"N\" integer check (\"N\" > 1)"));
    auto source = NewSource(QStringLiteral("select 1 as \"N\" from sysibm.sysdummy1"));
    auto dest = db_copy::NewTableDest(QStringLiteral("LVX"), target);
    const QString badFile = GetProductDocumentsDir() + QStringLiteral("data_bad.csv");
    QFile::remove(badFile);
    db_copy::TCopyRun run(*source, *dest);
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Status().ErrorCount, 1);
    EXPECT_EQ(ReadFileBytes(badFile), QByteArray("\xEF\xBB\xBF\"1\"\r\n"));
    EXPECT_EQ(QFile::permissions(badFile) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile::remove(badFile);
}

TEST_F(QuerySourceDbTest, ABadQueryFailsWithTheDatabasesMessage)
{
    auto source = NewSource(QStringLiteral("select nothing from nowhere_at_all"));
    const QString error = ErrorOf([&] { source->FillTableStruct(); });
    EXPECT_TRUE(error.contains(QStringLiteral("nowhere_at_all"))) << error.toStdString();
}

TEST_F(QuerySourceDbTest, DescriptionSameAndTheQueryKeptOnOneLine)
{
    const QString at84 = QStringLiteral("select 1 from sysibm.sysdummy1 where ") + QString(47, u'x');
    ASSERT_EQ(at84.size(), 84);
    EXPECT_EQ(NewSource(at84)->GetSourceDesc(), at84);
    EXPECT_EQ(NewSource(at84 + u'y')->GetSourceDesc(), at84.left(80) + QStringLiteral(" ..."));

    auto source = NewSource(QStringLiteral("  select 1 \r\n"));
    EXPECT_TRUE(source->IsSame(*NewSource(QStringLiteral("select 1"))));
    EXPECT_FALSE(source->IsSame(*NewSource(QStringLiteral("SELECT 1"))));

    TestDir dir;
    const QString file = dir.File(QStringLiteral("query.ulq"));
    for (const QString& lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        SCOPED_TRACE(lineEnd.toStdString());
        const QStringList lines{"select \"ID\"", "from \"T\"", "where \"ID\" > 1"};
        auto saved = NewSource(lines.join(lineEnd));
        saved->SaveToFile(file, QStringLiteral("Load"));
        EXPECT_TRUE(ReadFileBytes(file).contains("\r\nSql=select \"ID\"{<br>}from \"T\"{<br>}where \"ID\" > 1\r\n"));
        auto loaded = NewSource(QString());
        loaded->LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loaded->GetSql(), lines.join(QStringLiteral("\r\n")));
    }
}

} // namespace
