/*
 * Checks the text helpers behind a SQL window: splitting a line into tokens, replacing &&
 * references with values from DEFINE lines, and choosing which field types open a viewer. Most
 * checks run from tables, and a failure prints the input or type that caused it. The replacement
 * cases share one line list between test and parser, so the result is read back from that list.
 */
#include "app/sqlwindow/UDefinedValuesParser.h"
#include "app/sqlwindow/USqlForm.h"
#include "app/sqlwindow/UTokenizer.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlTextTest, TokensAreReadAsACommandLineIs)
{
    struct Case {
        const char* text;
        int count;          // tokens after the first
        QStringList tokens; // TokenAt 0, 1, ...
    };
    // Double quotes group blanks and are dropped, even mid-token: a"b c"d gives ab cd. An empty
    // pair yields no token, and an unclosed quote runs to the end.
    const std::vector<Case> cases = {
        {"DEFINE a=1 b=2", 2, {"DEFINE", "a=1", "b=2"}},
        {"  DEFINE   a=\"x y\"  ", 1, {"DEFINE", "a=x y"}},
        {"DEFINE \"\" a", 1, {"DEFINE", "a"}},
        {"DEFINE a\"b c\"d", 1, {"DEFINE", "ab cd"}},
        {"DEFINE \"open", 1, {"DEFINE", "open"}},
        {"", 0, {}},
        {"one", 0, {"one"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TokenCount(text), c.count) << c.text;
        for (int i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(TokenAt(text, i), c.tokens[i]) << c.text << " token " << i;
        // One index past the last token must give an empty string; QString equality does not tell
        // null from empty.
        EXPECT_EQ(TokenAt(text, static_cast<int>(c.tokens.size())), QString()) << c.text;
    }
    QString token;
    // Starting on the blank at index 2, the call skips it, reads cd and returns 5, the position
    // just past the token.
    EXPECT_EQ(NextToken(QStringLiteral("ab cd"), 2, token), 5);
    EXPECT_EQ(token, QStringLiteral("cd"));
}

TEST(SqlTextTest, DefinesAndReferencesAreReplacedAsWholeNamesInOnePass)
{
    struct Case {
        const char* sql;
        const char* replaced;
    };
    const std::vector<Case> cases = {
        {"-- DEFINE a = 1\nselect &&a", "-- DEFINE a = 1\r\nselect 1\r\n"},
        // Two blanks on each side define nothing usable (the tokens a, = and 1).
        {"-- DEFINE a  =  1\nselect &&a", "-- DEFINE a  =  1\r\nselect &&a\r\n"},
        {"-- DEFINE t=\"big table\" n=2\nselect &&n from &&t",
         "-- DEFINE t=\"big table\" n=2\r\nselect 2 from big table\r\n"},
        {"-- define a=1\nselect &&a", "-- define a=1\r\nselect &&a\r\n"},
        // Whole names only: &&ab is not &&a followed by b.
        {"-- DEFINE a=1\nselect &&a, &&ab", "-- DEFINE a=1\r\nselect 1, &&ab\r\n"},
        // Names without regard to case; a value is never read again as a reference.
        {"-- DEFINE A=&&b b=2\nselect &&a, &&B", "-- DEFINE A=2 b=2\r\nselect &&b, 2\r\n"},
        // No define: the text stays as it is.
        {"select &&a", "select &&a\r\n"},
    };
    for (const Case& c : cases) {
        TStringList lines;
        lines.SetText(QString::fromUtf8(c.sql));
        TDefinedValuesParser parser(&lines);
        // Collecting comes first because replacement needs the values. With A=&&b b=2, the DEFINE
        // line itself becomes A=2, while &&a in the select yields the collected &&b.
        parser.CollectDefines();
        parser.ReplaceReferences();
        EXPECT_EQ(lines.Text(), QString::fromUtf8(c.replaced)) << c.sql;
    }

    TStringList lines{QStringLiteral("DEFINE x=1 y 'z'=2 w=")};
    TDefinedValuesParser parser(&lines);
    parser.CollectDefines();
    // Single quotes stay in the name, and a bare y or an empty w= is still listed, in order.
    EXPECT_EQ(parser.Values().Items(), (QStringList{"x=1", "y", "'z'=2", "w="}));
}

TEST(SqlTextTest, WhatTheWindowDecidesFromTextsAndTypes)
{
    const std::vector<std::pair<TFieldType, bool>> viewer = {
        {ftMemo, true},   {ftWideMemo, true}, {ftVarBytes, true}, {ftBlob, false},
        {ftBytes, false}, {ftString, false},  {ftInteger, false}, {ftWideString, false}};
    for (const auto& [type, opens] : viewer)
        EXPECT_EQ(TSqlForm::OpensViewer(type), opens) << FieldTypeName(type).toStdString();
}

} // namespace
