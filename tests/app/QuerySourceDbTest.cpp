/*
 * Checks a conversion source that is an SQL query typed by the user, from the text as typed to the
 * rows that reach the target database. The tests build it with NewSource, then call the methods a
 * wizard or a run would call and compare the text, columns, samples or copied rows. Copies go
 * through TCopyRun into a table made on the target side. While a TSourceReadScope lives, a query's
 * result is shared between sources of the same text, so the steps of the sequence test depend on
 * their order: each starts from the count the one before left.
 */
#include "app/sides/UDBTableStruct.h"
#include "conversion/session/USourceReadScope.h"
#include "core/system/USystemUtil.h"
#include "database/readwrite/UUniDBReader.h"

#include "AppTestKit.h"
#include "DbCopyKit.h"
#include "TestUtil.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace app_test;

namespace {

class QuerySourceDbTest : public SourcePartDbTest {
protected:
    // Sets the text alone, as typed; trimming it and running it are left to the methods each test
    // calls.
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
    // Selects the columns in the reverse of the table's order, so the field names checked at the
    // end can only come from the query's result.
    const QString select = QStringLiteral("select \"NAME\", \"ID\" from ") + Quoted(table);
    struct TCase {
        QString Typed;
        QString Runs;
    };
    // Blanks at both ends and one semicolon go, nothing more: "select ... ;  " keeps the blank
    // before its semicolon, and of the two in ";;" one stays, which leaves a faulty statement for
    // the database to judge.
    for (const TCase& c :
         {TCase{select + QStringLiteral(" ;  "), select + u' '},
          TCase{QStringLiteral("  ") + select + QStringLiteral(";;"), select + u';'}, TCase{select, select}}) {
        SCOPED_TRACE(c.Typed.toStdString());
        auto source = NewSource(c.Typed);
        // Comes before the look at the reader, whose kind and text are checked as this call leaves
        // them.
        source->ConfigDataReader();
        auto& reader = *TRttiUtil::CheckedCast<TUniDBReader>(&source->Reader());
        EXPECT_EQ(reader.SourceKind, QStringLiteral("Query"));
        EXPECT_EQ(reader.Sql, c.Runs);
        EXPECT_EQ(source->GetRunSql(), c.Runs);
    }
    auto source = NewSource(select + QStringLiteral(" ;  "));
    source->FillTableStruct();
    EXPECT_EQ(source->TableStruct().FieldNames.Items(), (QStringList{"NAME", "ID"}));
    // A query has no table to be named after, so its item gets this fixed name, which also shows
    // in the name of its file of rejected rows.
    EXPECT_EQ(source->GetItemName(), QStringLiteral("Data"));
    EXPECT_EQ(source->BaseName, QStringLiteral("Data"));
}

TEST_F(QuerySourceDbTest, AQueryCopiedThroughTheEngineArrivesAsItsResult)
{
    const QString table = CreateTable(QStringLiteral("qsrc"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(10)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" values (1, 'a'), (2, 'b'), (3, 'c')"));
    const QString target =
        CreateTargetTable(QStringLiteral("qdst"), QStringLiteral("\"N\" varchar(20), \"I\" integer"));
    // The line break and the closing semicolon are part of the test. Row 1 is filtered out; row 2
    // becomes "b!" and 2 * 10 = 20, row 3 "c!" and 30.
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
    // The check refuses the query's only row, whose value is 1, so exactly one error is counted
    // while the run itself still reports none.
    const QString target = CreateTargetTable(QStringLiteral("qbad"), QStringLiteral("\"N\" integer check (\"N\" > 1)"));
    auto source = NewSource(QStringLiteral("select 1 as \"N\" from sysibm.sysdummy1"));
    auto dest = db_copy::NewTableDest(QStringLiteral("LVX"), target);
    const QString badFile = GetProductDocumentsDir() + QStringLiteral("data_bad.csv");
    // Called before the run too, so that a file kept from an earlier run does not add to the count
    // below.
    TakeKeptBadFile(badFile);
    db_copy::TCopyRun run(*source, *dest);
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Status().ErrorCount, 1);
    ASSERT_EQ(KeptBadFiles(badFile).size(), 1);
    // The mask drops the owner bits, which Qt reports apart from the current user's, and keeps
    // user, group and others: equality means the last two have no right at all.
    EXPECT_EQ(QFile::permissions(KeptBadFiles(badFile)[0]) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The file starts with the UTF-8 byte order mark, followed by the quoted value and a CRLF.
    EXPECT_EQ(TakeKeptBadFile(badFile), QByteArray("\xEF\xBB\xBF\"1\"\r\n"));
}

// The query draws once from a sequence each time it runs, and its rows
// carry the draw. Everything the source gives of a query (columns, samples,
// field types, the run's preparation) comes from one run until the text,
// the connect or the user's asking for the rows (Show Data) changes; a
// session opened from its file in the same wizard (the one its Close
// compares with) shares that run, one opened once the wizard closed runs
// the query itself.
TEST_F(QuerySourceDbTest, AQueryRunsOnceUntilItsTextItsConnectShowDataOrAnotherWizardAsksAgain)
{
    // Held in an optional so that a step can end the scope in the middle of the test, as closing
    // the wizard does.
    std::optional<TSourceReadScope> wizard(std::in_place);
    const QString runs = UniqueName(QStringLiteral("qruns"));
    ExecSql(QStringLiteral("create sequence ") + Quoted(runs));
    const auto dropSequence = qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence ") + Quoted(runs)); });
    // A new sequence shows last_value 1 before its first draw, so is_called is needed to tell no
    // run from one. Reading these columns draws nothing, so counting does not change the count.
    const auto ran = [&] {
        return FirstColumn(QStringLiteral("select case when is_called then last_value else 0 end from ") + Quoted(runs))
            .value(0);
    };
    // The draw sits in the with clause, so the condition added in `other` tests the number already
    // drawn: it makes a different text without a second draw or a lost row.
    const QString query = QStringLiteral("with \"R\" as (select nextval('%1') as \"RUN\") "
                                         "select \"RUN\", 'x' as \"T\" from \"R\"")
                              .arg(Quoted(runs));
    const QString other = query + QStringLiteral(" where \"RUN\" > 0");
    // Joins the column names and the first sample row, as in "RUN,T=1,x", where the number tells
    // which run the sample came from.
    const auto shows = [](TQuerySourceOptions& source) {
        return source.ColumnNames.Items().join(u',') + u'=' + source.SampleRows.value(0).join(u',');
    };

    // Six calls that all need or may need the query's result, some of them repeated, and the
    // sequence must still have been drawn from only once.
    auto source = NewSource(query);
    source->AfterLoad();
    source->AfterLoad();
    source->FillTableStruct();
    source->RefreshTableStruct();
    source->PrepareConvert();
    source->GetDescription();
    EXPECT_EQ(ran(), QStringLiteral("1"));
    EXPECT_EQ(shows(*source), QStringLiteral("RUN,T=1,x"));
    EXPECT_EQ(source->TableStruct().FieldNames.Items(), (QStringList{"RUN", "T"}));
    EXPECT_EQ(source->TableStruct().FieldTypes.value(QStringLiteral("RUN")), ftLargeint);

    // Each step, then what the source shows and how often the query ran.
    const std::vector<std::pair<QString, std::function<void()>>> steps = {
        {"Show Data asks for the rows as they are now", [&] { ++source->QueryOptions->RowsAsked; }},
        {"blanks and one ; at the ends leave the statement as it is",
         [&] { source->QueryOptions->Sql = QStringLiteral("  ") + query + QStringLiteral(" ;\r\n"); }},
        {"another text", [&] { source->QueryOptions->Sql = other; }},
        {"the text before, changed to again", [&] { source->QueryOptions->Sql = query; }},
        {"the query's session opened from its file", [&] { source = NewSource(query); }},
        {"the session opened again once the wizard closed",
         [&] {
             // The scope has to end before the new source is made: with it alive, the step before
             // shows that a new source of the same text takes over the existing result.
             wizard.reset();
             source = NewSource(query);
         }},
        {"a new connect",
         [&] {
             // The connection object stays the same, so it is the connecting anew that makes the
             // kept result outdated.
             TUniConnection& connection = sides->Source->GetConnection();
             connection.Disconnect();
             connection.Connect();
         }},
    };
    QStringList seen;
    // The steps build on each other and on one source. Going back to the earlier text counts as a
    // change, so it runs again (3 becomes 4) and the older result is not brought back.
    for (const auto& [what, step] : steps) {
        step();
        source->AfterLoad();
        // Would raise the count if the preparation of a run queried again instead of using what
        // AfterLoad got.
        source->PrepareConvert();
        seen << what + QStringLiteral(": ") + shows(*source) + QStringLiteral(", ran ") + ran();
    }
    EXPECT_EQ(seen, (QStringList{
                        "Show Data asks for the rows as they are now: RUN,T=2,x, ran 2",
                        "blanks and one ; at the ends leave the statement as it is: RUN,T=2,x, ran 2",
                        "another text: RUN,T=3,x, ran 3",
                        "the text before, changed to again: RUN,T=4,x, ran 4",
                        "the query's session opened from its file: RUN,T=4,x, ran 4",
                        "the session opened again once the wizard closed: RUN,T=5,x, ran 5",
                        "a new connect: RUN,T=6,x, ran 6",
                    }));
}

TEST_F(QuerySourceDbTest, ABadQueryFailsWithTheDatabasesMessage)
{
    auto source = NewSource(QStringLiteral("select nothing from nowhere_at_all"));
    const QString error = ErrorOf([&] { source->FillTableStruct(); });
    // Only the table's name is looked for, since the rest of the wording is the database's.
    EXPECT_TRUE(error.contains(QStringLiteral("nowhere_at_all"))) << error.toStdString();
}

TEST_F(QuerySourceDbTest, DescriptionSameAndTheQueryKeptOnOneLine)
{
    // The fixed part has 37 characters, and 47 more make 84, the length of a cut description: 80
    // characters and the four of " ...". Up to there the text is shown whole; at 85 it is cut.
    const QString at84 = QStringLiteral("select 1 from sysibm.sysdummy1 where ") + QString(47, u'x');
    ASSERT_EQ(at84.size(), 84);
    EXPECT_EQ(NewSource(at84)->GetSourceDesc(), at84);
    EXPECT_EQ(NewSource(at84 + u'y')->GetSourceDesc(), at84.left(80) + QStringLiteral(" ..."));

    auto source = NewSource(QStringLiteral("  select 1 \r\n"));
    // Blanks and line ends around the statement do not make it another one, but a difference in
    // case does.
    EXPECT_TRUE(source->IsSame(*NewSource(QStringLiteral("select 1"))));
    EXPECT_FALSE(source->IsSame(*NewSource(QStringLiteral("SELECT 1"))));

    TestDir dir;
    const QString file = dir.File(QStringLiteral("query.ulq"));
    for (const QString& lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        SCOPED_TRACE(lineEnd.toStdString());
        const QStringList lines{"select \"ID\"", "from \"T\"", "where \"ID\" > 1"};
        auto saved = NewSource(lines.join(lineEnd));
        saved->SaveToFile(file, QStringLiteral("Load"));
        // The saved form takes one line of the file, so each line break, whichever kind was typed,
        // becomes the same mark.
        EXPECT_TRUE(ReadFileBytes(file).contains("\r\nSql=select \"ID\"{<br>}from \"T\"{<br>}where \"ID\" > 1\r\n"));
        auto loaded = NewSource(QString());
        loaded->LoadFromFile(file, QStringLiteral("Load"));
        // The marks come back as CRLF, so a text typed with a lone LF or CR returns with other
        // line ends than it had.
        EXPECT_EQ(loaded->GetSql(), lines.join(QStringLiteral("\r\n")));
    }
}

} // namespace
