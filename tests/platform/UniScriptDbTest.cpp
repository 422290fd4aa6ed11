// Scripts against the real test database.
#include "TestDatabase.h"

#include "platform/Exception.h"
#include "platform/cli/UniQuery.h"
#include "platform/cli/UniScript.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with a fresh table whose primary key is ID, so inserting the same ID twice is
// a simple way to make one statement of a script fail.
class UniScriptDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked before a table is created.
        DbTest::SetUp();
        if (!HasFatalFailure())
            table = CreateTable(QStringLiteral("SCRIPT"),
                                QStringLiteral("\"ID\" integer not null primary key, \"T\" varchar(20)"));
    }

    // The semicolon inside 'a;b' makes each insert also a check that the script doesn't split a
    // statement within a literal.
    QString Insert(int id) const { return QStringLiteral("insert into \"%1\" values (%2, 'a;b')").arg(table).arg(id); }

    QStringList Ids() { return FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by \"ID\"").arg(table)); }

    QString table;
};

TEST_F(UniScriptDbTest, StopsAtTheFailingStatementAfterRunningThoseBefore)
{
    TUniScript script(&Db());
    // The third statement repeats ID 1 and breaks the primary key, so the insert of 4 must not be
    // reached.
    script.SetSQL(Insert(1) + ";\n" + Insert(2) + "; -- two\n" + Insert(1) + ";\n" + Insert(4));
    QStringList events;
    script.BeforeExecute = [&](const QString&, bool&) { events.append("before"); };
    script.AfterExecute = [&](const TUniScript::TStatementResult& r) {
        events.append(QStringLiteral("after %1").arg(r.RowsAffected));
    };
    QString failed;
    script.OnError = [&](const QString& sql, const QString& message, TErrorAction&) {
        failed = sql;
        events.append(QStringLiteral("error"));
        EXPECT_FALSE(message.isEmpty());
    };
    // OnError leaves its action argument as it came, and with that default Execute throws after
    // the callback has run.
    EXPECT_THROW(script.Execute(), Exception);
    EXPECT_EQ(events, (QStringList{"before", "after 1", "before", "after 1", "before", "error"}));
    // The reported SQL is the bare insert: the "-- two" comment standing before it in the text is
    // not part of it.
    EXPECT_EQ(failed, Insert(1));
    // The failure doesn't undo the rows that earlier statements inserted.
    EXPECT_EQ(Ids(), (QStringList{"1", "2"}));
}

TEST_F(UniScriptDbTest, TheErrorCallbackChoosesToStopQuietlyOrGoOn)
{
    const QString sql = Insert(1) + ";" + Insert(1) + ";" + Insert(3);
    TUniScript script(&Db());
    script.SetSQL(sql);
    script.OnError = [](const QString&, const QString&, TErrorAction& action) { action = eaAbort; };
    EXPECT_NO_THROW(script.Execute());
    EXPECT_EQ(Ids(), (QStringList{"1"}));

    // The table still holds row 1 from the first run. Here 2 goes in, its repeat fails and is
    // passed over, and 3 still runs.
    script.SetSQL(Insert(2) + ";" + Insert(2) + ";" + Insert(3));
    script.OnError = [](const QString&, const QString&, TErrorAction& action) { action = eaContinue; };
    script.Execute();
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "3"}));
}

TEST_F(UniScriptDbTest, TheLastResultSetOpensInTheDataSet)
{
    TUniQuery query(&Db());
    query.SetUniDirectional(true);
    TUniScript script(&Db());
    script.SetDataSet(&query);
    std::vector<TUniScript::TStatementResult> results;
    script.AfterExecute = [&](const TUniScript::TStatementResult& r) { results.push_back(r); };
    // Two selects surround the inserts: both return rows, but only the later one may be left open
    // in the query.
    script.SetSQL(QStringLiteral("select 1 as a; %1; %2;\nselect \"ID\", \"T\" from \"%3\" order by \"ID\";")
                      .arg(Insert(1), Insert(2), table));
    script.Execute();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].ReturnsRows);
    EXPECT_FALSE(results[1].ReturnsRows);
    EXPECT_EQ(results[1].RowsAffected, 1);
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.FieldNames(), (QStringList{"ID", "T"}));
    EXPECT_EQ(query.FieldByName("T").AsString(), "a;b");
    // Execute leaves the query on its first row, ID 1, so one step forward reaches ID 2.
    query.Next();
    EXPECT_EQ(query.FieldByName("ID").AsString(), "2");
}

TEST_F(UniScriptDbTest, MacrosAreReplacedBeforeTheStatementsRun)
{
    TUniScript script(&Db());
    script.SetSQL(QStringLiteral("insert into \"%1\" values (&id, '&text'); insert into \"%1\" values (&other, &txt)")
                      .arg(table));
    EXPECT_EQ(script.MacroNames(), (QStringList{"id", "other", "txt"})); // not inside the literal
    script.SetMacroValue("id", "7");
    script.SetMacroValue("other", "8");
    // A value replaces its macro as plain text, so a string has to bring its own quotes.
    script.SetMacroValue("txt", "'x'");
    script.Execute();
    EXPECT_EQ(Ids(), (QStringList{"7", "8"}));
}

TEST_F(UniScriptDbTest, EachCallbackKnowsItsStatementsNumberAndPlaceInTheTextBeforeMacros)
{
    TUniScript script(&Db());
    const QString text = Insert(1) + QStringLiteral(";\n  insert into &t values (&id, 'x');\n") + Insert(3) + u';';
    script.SetSQL(text);
    script.SetMacroValue(QStringLiteral("t"), u'"' + table + u'"');
    script.SetMacroValue(QStringLiteral("id"), QStringLiteral("2"));
    QStringList seen;
    // Start and End are offsets into the text given to SetSQL, End being exclusive. Cutting from
    // that text shows they aren't shifted by macro values: the second statement reads &id here
    // although 2 is what gets inserted.
    auto place = [&](const char* callback) {
        const TUniScript::TStatement& s = script.Current();
        seen << QStringLiteral("%1 %2: %3")
                    .arg(QString::fromLatin1(callback))
                    .arg(s.Number)
                    .arg(text.mid(s.Start, s.End - s.Start));
    };
    script.BeforeExecute = [&](const QString&, bool&) { place("before"); };
    script.AfterExecute = [&](const TUniScript::TStatementResult& r) {
        place("after");
        // Current() still refers to the statement that has just finished while AfterExecute runs.
        EXPECT_EQ(r.Number, script.Current().Number);
    };
    script.Execute();
    const QString second = QStringLiteral("insert into &t values (&id, 'x')");
    EXPECT_EQ(seen, (QStringList{"before 1: " + Insert(1), "after 1: " + Insert(1), "before 2: " + second,
                                 "after 2: " + second, "before 3: " + Insert(3), "after 3: " + Insert(3)}));
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "3"}));
}

} // namespace
