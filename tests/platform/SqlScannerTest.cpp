// Reading SQL text: parameters, statements and macros are found in plain
// SQL only, never inside literals, delimited identifiers or comments.
#include "platform/cli/SqlScanner.h"

#include <gtest/gtest.h>

namespace {

// One input with its expected results. The names hold one entry per marker in order of appearance,
// so a parameter used twice is listed twice, in the case of each use.
struct ParamCase {
    const char* sql;
    const char* odbcSql;
    QStringList names;
};

TEST(SqlScannerTest, NamedParametersBecomeMarkers)
{
    // A colon counts only where a name follows it directly: the cast x::int and the lone colon
    // before a space stay as written, while :1x shows that a name may start with a digit. An
    // unterminated literal runs to the end of the text, so the :a inside it is no parameter.
    const std::vector<ParamCase> cases = {
        {"insert into t values (:a, :B, :a)", "insert into t values (?, ?, ?)", {"a", "B", "a"}},
        {"select ':a', \"x:b\" from t where c = :c", "select ':a', \"x:b\" from t where c = ?", {"c"}},
        {"select 'it''s :a' from t where c=:p_COL_0", "select 'it''s :a' from t where c=?", {"p_COL_0"}},
        {"select 1 -- :a\n, :b /* :c */", "select 1 -- :a\n, ? /* :c */", {"b"}},
        {"select x::int, :1x, : y from t", "select x::int, ?, : y from t", {"1x"}},
        {"values timestamp_format(:p, 'yyyy-mm-dd hh24:mi:ss')",
         "values timestamp_format(?, 'yyyy-mm-dd hh24:mi:ss')",
         {"p"}},
        {"select :name$x#y, :Grüße", "select ?, ?", {"name$x#y", "Grüße"}},
        {"select 'unterminated :a", "select 'unterminated :a", {}},
    };
    for (const ParamCase& c : cases) {
        // The cases are read as UTF-8 because one name has letters outside ASCII, which must come
        // through whole as part of the name.
        const TParsedParams parsed = ParseParamMarkers(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.Sql, QString::fromUtf8(c.odbcSql)) << c.sql;
        EXPECT_EQ(parsed.MarkerNames, c.names) << c.sql;
    }
}

// A script and the statements expected from it, without their closing semicolons.
struct SplitCase {
    const char* script;
    QStringList statements;
};

TEST(SqlScannerTest, ScriptsSplitAtSemicolonsInPlainSql)
{
    // A piece that is blank or holds nothing but comments gives no statement, so a script of
    // comments yields an empty list. Comments before a statement are cut off, but one after its
    // text stays with it: "select 2 -- tail ;" keeps its tail, and the semicolon in that tail does
    // not split.
    const std::vector<SplitCase> cases = {
        {"insert into t values ('a;b'); select \";\" from t", {"insert into t values ('a;b')", "select \";\" from t"}},
        {"  select 1 ;;\n\n ; select 2;\n", {"select 1", "select 2"}},
        {"-- only a comment; still a comment\n/* and ; this */", {}},
        {"-- what follows\nselect 1; /* lead */ select 2 -- tail ;\n", {"select 1", "select 2 -- tail ;"}},
        {"select '--'; select '/*'", {"select '--'", "select '/*'"}},
        {"select 1", {"select 1"}},
        {"", {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitSqlStatements(QString::fromUtf8(c.script)), c.statements) << c.script;
}

TEST(SqlScannerTest, MacrosAreFoundAndReplacedOutsideLiterals)
{
    const QString sql = QStringLiteral("select &col, '&lit' from &tab where a = &col -- &c\n and b = &&x");
    // Names come without their ampersands, whether one or two were written, and col is listed once
    // though it is used twice.
    EXPECT_EQ(FindSqlMacros(sql), (QStringList{"col", "tab", "x"}));
    const QString expanded = ExpandSqlMacros(sql, [](const QString& name, QString& value) {
        // Returning false leaves the macro untouched with both its ampersands, so an unknown name
        // stays visible in the result.
        if (name == u"x")
            return false; // unknown: stays as written
        value = name.toUpper();
        return true;
    });
    EXPECT_EQ(expanded, QStringLiteral("select COL, '&lit' from TAB where a = COL -- &c\n and b = &&x"));
}

TEST(SqlScannerTest, EachStatementKnowsWhereItStandsInTheScript)
{
    const QString script = QStringLiteral("-- first\n  select 1 ;\n/* c */ insert into \"a;b\" values ('x;y');;\n  \n"
                                          "update t set c = 1 -- trailing\n");
    const QList<TSqlStatementSpan> spans = SplitSqlStatementSpans(script);
    ASSERT_EQ(spans.size(), 3);
    // The end is exclusive, and the span covers the trimmed statement only: cutting the script
    // from start to end must give exactly the statement's text, with no surrounding blanks,
    // leading comment or semicolon.
    for (const TSqlStatementSpan& span : spans)
        EXPECT_EQ(script.mid(span.Start, span.End - span.Start), span.Sql) << span.Sql.toStdString();
    EXPECT_EQ(spans[0].Sql, QStringLiteral("select 1"));
    EXPECT_EQ(spans[1].Sql, QStringLiteral("insert into \"a;b\" values ('x;y')"));
    EXPECT_EQ(spans[2].Sql, QStringLiteral("update t set c = 1 -- trailing"));
    EXPECT_EQ(SplitSqlStatements(script), (QStringList{spans[0].Sql, spans[1].Sql, spans[2].Sql}));
}

TEST(SqlScannerTest, PositionsOfATextWithReplacementsInItsLinesMapBackToTheOriginal)
{
    const QString original = QStringLiteral("select &a from t;\ninsert into &&tab values (&v);\nend");
    const QString changed = QStringLiteral("select 12345 from t;\ninsert into \"LONG_NAME\" values (x);\nend");
    // The first replacement starts at 7 in both texts, but "&a" has two characters and "12345" has
    // five. Position 9 in the changed text lies inside the replacement and goes back to 7, while "
    // from" moves from 12 to 9. On the second line, which starts at 21 instead of 18, " values"
    // can only be placed at the start of the changed part, 30.
    const struct {
        qsizetype In;  // in `changed`
        qsizetype Out; // in `original`
    } cases[] = {
        {0, 0},                             // before any replacement
        {changed.indexOf(u"12345"), 7},     // the start of a replacement
        {changed.indexOf(u"12345") + 2, 7}, // inside it: its start
        {changed.indexOf(u" from"), original.indexOf(u" from")},
        {changed.indexOf(u";"), original.indexOf(u";")},
        {changed.indexOf(u"insert"), original.indexOf(u"insert")},
        // Between two replacements of one line: the start of the part changed.
        {changed.indexOf(u" values"), original.indexOf(u"&&tab")},
        {changed.indexOf(u");"), original.indexOf(u");")}, // the end of the last replacement of a line
        {changed.indexOf(u"end"), original.indexOf(u"end")},
        {changed.size(), original.size()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapToOriginalPosition(original, changed, c.In), c.Out) << c.In;
    // One map asked in increasing order (the statements of a script) answers the same.
    TPositionMap map(original, changed);
    for (const auto& c : cases)
        EXPECT_EQ(map.Original(c.In), c.Out) << c.In;
    // The last question was about the end of the text, so this one goes backwards: a map must
    // answer correctly for a smaller position too.
    EXPECT_EQ(map.Original(0), 0); // and again from the start
    // With two equal texts each position maps to itself, even at a macro.
    TPositionMap same(original, original);
    EXPECT_EQ(same.Original(original.indexOf(u"&v")), original.indexOf(u"&v"));
}

} // namespace
