/*
 * Runs table and query conversion sessions against a database and checks which target field each
 * source column ends up in. The fixture fills a small source table and hangs a memory log on the
 * global logger. RunInto then writes a session file, loads it through the factory and runs it, and
 * the tests look at the target table, the lines the run returned or the log. Where a test leaves
 * DestFields out, columns are paired by name; where it stores a list, that list is expected to be
 * followed as written, gaps included.
 */
#include "core/log/ULog.h"
#include "core/log/ULogger.h"
#include "core/log/UMemoryLogAppender.h"

#include "DestTestKit.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// Sessions written by hand without a field list (DestFields).
class FieldPairingDbTest : public TableCopyDbTest {
protected:
    void SetUp() override
    {
        TableCopyDbTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here; otherwise the tables below would be attempted on a setup that did
        // not finish.
        if (HasFatalFailure())
            return;
        // The logger is handed the address of a member, so TearDown has to take it out again
        // before the fixture object is destroyed.
        TLog::GetGlobalLogger()->AddAppender(&log);
        // NAME and CH have the same type, so mixing them up would raise no database error and
        // shows only as swapped values.
        source = CreateTable(QStringLiteral("pair_src"),
                             QStringLiteral("\"ID\" integer, \"NAME\" varchar(9), \"CH\" varchar(9)"));
        ExecSql(QStringLiteral("insert into ") + Quoted(source) +
                QStringLiteral(" values (1, 'n1', 'c1'), (2, 'n2', 'c2')"));
    }
    void TearDown() override
    {
        TLog::GetGlobalLogger()->RemoveAppender(&log);
        TableCopyDbTest::TearDown();
    }
    // Runs a session of the type and source keys into the target table.
    QStringList RunInto(const QString& target, const QString& typeAndSource)
    {
        // DestTable is appended straight to the caller's text, so typeAndSource must end with a
        // line break or the key would run into the value before it. The target name goes in
        // unquoted.
        const QString file = WriteSession(
            (typeAndSource + QStringLiteral("DestTable=") + target + QStringLiteral("\r\nLoadType=0\r\n")).toUtf8());
        auto session = factory.NewSession(file);
        return Run(*TRttiUtil::CheckedCast<TConvertSession>(session.get()));
    }
    QStringList Rows(const QString& target)
    {
        // Reads the fields by name, so their order in the table does not affect the result.
        // Sorting is by the joined text, which suits the one-digit IDs used here; an ID of 10
        // would sort before 2.
        return TargetColumn(QStringLiteral("select \"ID\" || ':' || \"NAME\" || ':' || \"CH\" from ") + Quoted(target) +
                            QStringLiteral(" order by 1"));
    }
    int PairingLines() const
    {
        // The log is not emptied between runs, so the count grows over a test: one session that
        // pairs by name gives 1, a second one 2.
        return int(std::count_if(log.Lines.begin(), log.Lines.end(), [](const QString& line) {
            return line.contains(QStringLiteral("Fields paired by name: "));
        }));
    }

    TMemoryLogAppender log;
    // The bare name as CreateTable returned it: session keys take it as it is, SQL text needs
    // Quoted around it.
    QString source;
};

TEST_F(FieldPairingDbTest, ATableAndAQueryGoIntoTheFieldsOfTheirColumnNamesWhateverTheOrder)
{
    const QString reordered = CreateTargetTable(
        QStringLiteral("pair_a"), QStringLiteral("\"ID\" integer, \"CH\" varchar(9), \"NAME\" varchar(9)"));
    QString lines =
        RunInto(reordered, QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                          "SourceTable=") +
                               source + QStringLiteral("\r\n"))
            .join(u'\n');
    // Pairing by position would have put n1 into CH and c1 into NAME, and the first row would read
    // 1:c1:n1.
    EXPECT_EQ(Rows(reordered), (QStringList{"1:n1:c1", "2:n2:c2"})) << lines.toStdString();
    EXPECT_EQ(PairingLines(), 1);
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("ID -> ID, NAME -> NAME, CH -> CH")));

    const QString straight = CreateTargetTable(
        QStringLiteral("pair_b"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(9), \"CH\" varchar(9)"));
    // Here the target has the source's order and the query swaps the columns instead, so again
    // only pairing by name gives 1:n1:c1.
    lines = RunInto(straight, QStringLiteral("ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                                             "Sql=select \"ID\", \"CH\", \"NAME\" from ") +
                                  Quoted(source) + QStringLiteral("\r\n"))
                .join(u'\n');
    EXPECT_EQ(Rows(straight), (QStringList{"1:n1:c1", "2:n2:c2"})) << lines.toStdString();
    EXPECT_EQ(PairingLines(), 2);
}

TEST_F(FieldPairingDbTest, AColumnWithoutAFieldFailsTheItemNamingIt)
{
    // ID has its field and OTHER has no column, so NAME and CH are the two left over.
    const QString other =
        CreateTargetTable(QStringLiteral("pair_c"), QStringLiteral("\"ID\" integer, \"OTHER\" varchar(9)"));
    const QString lines = RunInto(other, QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\n"
                                                        "DestType=Table\r\nSourceTable=") +
                                             source + QStringLiteral("\r\n"))
                              .join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("for the column(s) NAME, CH"))) << lines.toStdString();
    // The matching ID must not be copied by itself: the item fails as a whole and leaves the
    // target empty.
    EXPECT_EQ(TargetColumn(QStringLiteral("select count(*) from ") + Quoted(other)), QStringList{"0"});
}

// A stored field list that leaves a column without a field (the field map
// run from the summary before it was completed, a file changed by hand)
// fails before a statement names a field of no name.
TEST_F(FieldPairingDbTest, AStoredFieldListLeavingAColumnWithoutAFieldFailsTheItemNamingIt)
{
    // The target does have a NAME field, so pairing by name would succeed. The failure shows that
    // the gap in the stored list is not quietly filled that way.
    const QString target = CreateTargetTable(QStringLiteral("pair_e"),
                                             QStringLiteral("\"ID\" integer, \"NAME\" varchar(9), \"CH\" varchar(9)"));
    // The entries are separated by | and match the source columns in order; the second has nothing
    // before its semicolons, which leaves NAME without a field.
    const QString lines = RunInto(target, QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\n"
                                                         "DestType=Table\r\nDestFields=ID;;|;;|CH;;\r\nSourceTable=") +
                                              source + QStringLiteral("\r\n"))
                              .join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("No field of ") + target + QStringLiteral(" for the column(s) NAME;")))
        << lines.toStdString();
    // That wording would come from the database refusing an empty quoted name, meaning the
    // statement had been sent after all.
    EXPECT_FALSE(lines.contains(QStringLiteral("zero-length"))) << lines.toStdString();
    EXPECT_EQ(TargetColumn(QStringLiteral("select count(*) from ") + Quoted(target)), QStringList{"0"});
}

// A query may give two columns one name (a join's two IDs, "ID" + 10 as
// "ID"): its stored field list keeps each with its own field, the second ID
// the second, also when it was chosen without the first.
TEST_F(FieldPairingDbTest, AQuerysStoredFieldListKeepsTwoColumnsOfOneNameEachWithItsField)
{
    // Columns holds positions in the query counted from 1, and these tell the two IDs apart. For
    // the first row column 1 is 1 and column 3 is 1 + 10 = 11. With Columns=2|3 the result must be
    // n1:11; finding ID by its name would give n1:1.
    const struct {
        const char* label;
        QString choice;
        // Names just the fields the case fills, because a null operand makes the whole ||
        // expression null.
        QString rows; // "A || B || C" of the target
        QStringList expected;
    } cases[] = {
        {"both IDs",
         "Columns=1|2|3\r\nSelectedFields=ID,NAME,ID\r\nDestFields=A;;|B;;|C;;",
         "\"A\" || ':' || \"B\" || ':' || \"C\"",
         {"1:n1:11", "2:n2:12"}},
        {"the second ID alone",
         "Columns=2|3\r\nSelectedFields=NAME,ID\r\nDestFields=B;;|C;;",
         "\"B\" || ':' || \"C\"",
         {"n1:11", "n2:12"}},
        {"the first ID alone",
         "Columns=1|2\r\nSelectedFields=ID,NAME\r\nDestFields=A;;|B;;",
         "\"A\" || ':' || \"B\"",
         {"1:n1", "2:n2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The expected lists hold the two rows of one run, so each pass has to start with an empty
        // table.
        const QString target = CreateTargetTable(QStringLiteral("pair_twice"),
                                                 QStringLiteral("\"A\" integer, \"B\" varchar(9), \"C\" integer"));
        // Both values are put in by one arg call, so a percent sign in the first could not be
        // taken for a place marker. The line break after the second one is what RunInto needs
        // before it adds its own keys.
        const QString lines =
            RunInto(target, QStringLiteral("ConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                                           "Sql=select \"ID\", \"NAME\", \"ID\" + 10 as \"ID\" from %1\r\n%2\r\n")
                                .arg(Quoted(source), c.choice))
                .join(u'\n');
        EXPECT_EQ(TargetColumn(QStringLiteral("select ") + c.rows + QStringLiteral(" from ") + Quoted(target) +
                               QStringLiteral(" order by 1")),
                  c.expected)
            << lines.toStdString();
    }
}

// Names from the catalog pair exactly: " A" and "A" are two columns, each
// into the field of its own name, whatever the order of the fields.
TEST_F(FieldPairingDbTest, ColumnsWhoseNamesDifferOnlyInBlanksAtTheirEndsGoIntoTheFieldsOfTheirOwnNames)
{
    // If names were trimmed, the first two columns would both be A and could not be told apart.
    const QString padded = CreateTable(QStringLiteral("pair_pad"),
                                       QStringLiteral("\" A\" varchar(9), \"A\" varchar(9), \"B \" varchar(9)"));
    ExecSql(QStringLiteral("insert into ") + Quoted(padded) + QStringLiteral(" values ('lead', 'plain', 'trail')"));
    const QString target = CreateTargetTable(QStringLiteral("pair_pad"),
                                             QStringLiteral("\"B \" varchar(9), \"A\" varchar(9), \" A\" varchar(9)"));
    const QString lines = RunInto(target, QStringLiteral("ConvertType=TableToTable\r\nSourceType=Table\r\n"
                                                         "DestType=Table\r\nSourceTable=") +
                                              padded + QStringLiteral("\r\n"))
                              .join(u'\n');
    // The target lists its fields in reverse, so pairing by position would give trail:plain:lead.
    EXPECT_EQ(TargetColumn(QStringLiteral("select \" A\" || ':' || \"A\" || ':' || \"B \" from ") + Quoted(target)),
              QStringList{"lead:plain:trail"})
        << lines.toStdString();
}

} // namespace
