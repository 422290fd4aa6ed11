/*
 * Checks the text side of database access without opening a connection: kind names, field type
 * classes, parameter names, connection descriptions and the SQL fragments a dialect helper builds.
 * Most tests walk a table of inputs and expected texts in one loop and stream the input into the
 * failure message, so a broken row can be told from its neighbours. The DB2 helper is tested on
 * exact strings, line breaks and tabs included, so a change of layout fails just as a change of
 * meaning does. A small subclass at the end shows what a dialect inherits when it overrides almost
 * nothing.
 */
#include "database/db2/UDB2DBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "platform/cli/UniConnection.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// One row of a text table. Both pointers refer to string literals, which live for the whole
// program, and are turned into QString as UTF-8 at the point of comparison.
struct TextCase {
    const char* input;
    const char* expected;
};

TEST(DBUtil, KindNames)
{
    // The list type has to be spelled out, because nested braces alone give a range-for nothing to
    // deduce an element type from. Text around the product name is tolerated: "MySQL ODBC 8.0"
    // still comes out as "Mysql".
    for (const TextCase& c : std::initializer_list<TextCase>{{"DB2", "DB2"},
                                                             {"PostgreSQL", "Postgres"},
                                                             {"SQL Server", "MsSql"},
                                                             {"MySQL ODBC 8.0", "Mysql"},
                                                             {"SQLite3", "Sqlite"},
                                                             {"dbf", "DBF"},
                                                             {"Oracle", "Oracle"}})
        EXPECT_EQ(NormalizeDBKind(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // The way back from kind to product name. The match is case-sensitive: "MsSql" is translated,
    // while "mssql" is not recognised and comes back unchanged.
    for (const TextCase& c : std::initializer_list<TextCase>{{"MsSql", "SQL Server"},
                                                             {"Mysql", "MySQL"},
                                                             {"Postgres", "PostgreSQL"},
                                                             {"Sqlite", "SQLite"},
                                                             {"DB2", "DB2"},
                                                             {"mssql", "mssql"}})
        EXPECT_EQ(GetDBDisplayName(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // Short forms are matched by exact case too, so "My" expands and "my" passes through. A name
    // that is no abbreviation, such as "DB2", is returned as it came.
    for (const TextCase& c : std::initializer_list<TextCase>{{"My", "Mysql"},
                                                             {"Ora", "Oracle"},
                                                             {"PG", "Postgres"},
                                                             {"Sql", "MsSql"},
                                                             {"Mdb", "Access"},
                                                             {"DB2", "DB2"},
                                                             {"my", "my"}})
        EXPECT_EQ(ExpandDBKindAbbreviation(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;

    // The result has the form unit.class, where the kind and the suffix are joined and prefixed
    // once with U and once with T.
    EXPECT_EQ(GetKindClassName(QStringLiteral("DB2"), QStringLiteral("DBHelper")),
              QStringLiteral("UDB2DBHelper.TDB2DBHelper"));
    // The kind is normalised before the name is built: "PostgreSQL" becomes "Postgres", which
    // gives UPostgresReader and not UPostgreSQLReader.
    EXPECT_EQ(GetKindClassName(QStringLiteral("PostgreSQL"), QStringLiteral("Reader")),
              QStringLiteral("UPostgresReader.TPostgresReader"));
}

TEST(DBUtil, FieldTypeClasses)
{
    // ftVarBytes counts as a binary LOB here, although ftBytes in the last loop of this group does
    // not. Code that branches on these classes depends on that difference.
    for (TFieldType type : {ftVarBytes, ftBlob, ftGraphic, ftOraBlob}) {
        EXPECT_TRUE(IsBinaryLobFieldType(type)) << FieldTypeName(type).toStdString();
        // The binary and text classes exclude each other, and a member of either one is a LOB.
        EXPECT_FALSE(IsTextLobFieldType(type));
        EXPECT_TRUE(IsLobFieldType(type));
    }
    for (TFieldType type : {ftMemo, ftFmtMemo, ftOraClob, ftWideMemo}) {
        EXPECT_TRUE(IsTextLobFieldType(type)) << FieldTypeName(type).toStdString();
        EXPECT_FALSE(IsBinaryLobFieldType(type));
        EXPECT_TRUE(IsLobFieldType(type));
    }
    for (TFieldType type : {ftBytes, ftString, ftWideString, ftInteger, ftTimeStamp})
        EXPECT_FALSE(IsLobFieldType(type)) << FieldTypeName(type).toStdString();

    // A length in parentheses must follow lower-case "varchar", which may stand inside a longer
    // name such as "nvarchar". Upper case, a missing length and plain "char" are refused, so
    // callers have to pass type names in lower case.
    EXPECT_TRUE(IsVarcharWithLength(QStringLiteral("varchar(50)")));
    EXPECT_TRUE(IsVarcharWithLength(QStringLiteral("nvarchar(MAX)")));
    EXPECT_FALSE(IsVarcharWithLength(QStringLiteral("VARCHAR(50)")));
    EXPECT_FALSE(IsVarcharWithLength(QStringLiteral("varchar")));
    EXPECT_FALSE(IsVarcharWithLength(QStringLiteral("char(5)")));
}

TEST(DBUtil, ParamNames)
{
    // Long enough to be cut: of the 40 letters 26 stay, because "p_" and "_0" take 4 of the 30
    // characters a name may have.
    const QString forty(40, u'a');
    // Three rules show in these rows. Text from a slash on is dropped, so "/all cut" leaves
    // nothing between prefix and suffix. Line breaks vanish without a trace. Other special
    // characters become one underscore apiece, so the closing brace and the tab in "{f}\tg" give
    // two. Letters outside ASCII are kept.
    const struct {
        QString column;
        QString name;
    } cases[] = {
        {QStringLiteral("ID"), QStringLiteral("p_ID_0")},
        {QStringLiteral("First Name/Extra"), QStringLiteral("p_First_Name_0")},
        {QStringLiteral("a.b-c:d\"e\\f?g|h`i~j"), QStringLiteral("p_a_b_c_d_e_f_g_h_i_j_0")},
        {QStringLiteral("k!l@m#n$o%p^q&r*s"), QStringLiteral("p_k_l_m_n_o_p_q_r_s_0")},
        {QStringLiteral("(t)u[v]w<x>y'z"), QStringLiteral("p__t_u_v_w_x_y_z_0")},
        {QStringLiteral("line\r\nbreak"), QStringLiteral("p_linebreak_0")},
        {forty, QStringLiteral("p_") + QString(26, u'a') + QStringLiteral("_0")},
        {QStringLiteral("/all cut"), QStringLiteral("p__0")},
        {QStringLiteral("Größe"), QStringLiteral("p_Größe_0")},
        // Anything else that would end the marker early stays inside the name.
        {QStringLiteral("a,b;c=d+e{f}\tg"), QStringLiteral("p_a_b_c_d_e_f__g_0")},
    };
    for (const auto& c : cases) {
        const QString name = MakeParamName(c.column);
        EXPECT_EQ(name, c.name) << c.column.toStdString();
        // The size counts UTF-16 units, not bytes, so the two non-ASCII letters of "Größe" count
        // once each.
        EXPECT_LE(name.size(), 30);
    }
}

TEST(DBUtil, ConnectionTexts)
{
    // The full form is user@server:port:database. An empty user takes the @ with it, and port 0 or
    // an empty part is left out together with its separator. Without a server the database follows
    // the @ directly, as in "db2inst1@SAMPLE".
    const struct {
        const char* user;
        const char* server;
        int port;
        const char* database;
        const char* text;
    } cases[] = {
        {"db2inst1", "", 0, "SAMPLE", "db2inst1@SAMPLE"},
        {"db2inst1", "db.example.com", 50000, "SAMPLE", "db2inst1@db.example.com:50000:SAMPLE"},
        {"", "db.example.com", 50000, "", "db.example.com:50000"},
        {"u", "host", 0, "", "u@host"},
        {"", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        // A fresh object for each row keeps a server or port from leaking into the next one. It is
        // only filled in, never opened.
        TUniConnection connection;
        connection.SetUsername(QString::fromUtf8(c.user));
        connection.SetServer(QString::fromUtf8(c.server));
        connection.SetPort(c.port);
        connection.SetDatabase(QString::fromUtf8(c.database));
        EXPECT_EQ(MakeConnectionText(connection), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(DB2DBHelper, QuotesNamesAsDelimitedIdentifiers)
{
    const TDB2DBHelper db2;
    // Quoting wraps the name and doubles each quote inside it, without asking whether the name is
    // quoted already. A name of one quote therefore becomes four: the opening one, the doubled one
    // and the closing one. In the "drop table" row the quote after X is doubled, so the rest stays
    // part of the identifier. Quoting a name twice gives a different name.
    for (const TextCase& c : std::initializer_list<TextCase>{
             {"ORDERS", "\"ORDERS\""},
             {"Order Lines", "\"Order Lines\""},
             {"\"ORDERS\"", "\"\"\"ORDERS\"\"\""}, // a name with quotes of its own
             {"\"My \"\"Table\"\"\"", "\"\"\"My \"\"\"\"Table\"\"\"\"\"\"\""},
             {"My\"Table", "\"My\"\"Table\""},
             {"\"A\"B\"", "\"\"\"A\"\"B\"\"\""}, // quoted at both ends, but not one identifier
             {"X\"; drop table T; --", "\"X\"\"; drop table T; --\""},
             {"\"", "\"\"\"\""},
         })
        EXPECT_EQ(db2.QuoteName(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;

    // Names as the catalog holds them, blanks at their ends included.
    EXPECT_EQ(db2.GetQualifiedName(QString(), QStringLiteral(" ORDERS ")), QStringLiteral("\" ORDERS \""));
    // Schema and table are quoted one by one with the dot between them. Quoting the joined text
    // would make a single identifier that contains a dot.
    EXPECT_EQ(db2.GetQualifiedName(QStringLiteral(" SALES "), QStringLiteral("ORDERS")),
              QStringLiteral("\" SALES \".\"ORDERS\""));
    // The names are joined by a bare comma, without a blank, which is also the form of the column
    // lists in the MERGE texts.
    EXPECT_EQ(db2.GetQuotedNameList({QStringLiteral("A"), QStringLiteral("b c"), QStringLiteral("\"D\"")}),
              QStringLiteral("\"A\",\"b c\",\"\"\"D\"\"\""));
}

TEST(DB2DBHelper, MergeTexts)
{
    // Columns and values are paired by position. Values are SQL expressions and go into the
    // statement as given, whereas schema, table, key and columns are names and get quoted.
    const TDB2DBHelper db2;
    // Only the key: nothing to update when matched.
    EXPECT_EQ(db2.GetUpsertSql(QStringLiteral("SALES"), QStringLiteral("ORDERS"), QStringLiteral("ID"),
                               {QStringLiteral("ID")}, {QStringLiteral("CAST(:p_ID_0 AS INTEGER)")}),
              QStringLiteral("MERGE INTO \"SALES\".\"ORDERS\" AS tab\r\n"
                             "USING (VALUES\r\n"
                             "\t(CAST(:p_ID_0 AS INTEGER))\r\n"
                             ") AS src (\"ID\")\r\n"
                             "ON tab.\"ID\" = src.\"ID\"\r\n"
                             "WHEN NOT MATCHED THEN\r\n"
                             "\tINSERT (\"ID\")\r\n"
                             "\tVALUES (src.\"ID\")"));
    // An empty schema drops the prefix and its dot. The key column ID takes part in the ON
    // condition and in the INSERT, but not in the UPDATE SET, which lists only NAME and DUE.
    EXPECT_EQ(db2.GetUpsertSql(QString(), QStringLiteral("ORDERS"), QStringLiteral("ID"),
                               {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("DUE")},
                               {QStringLiteral(":p_ID_0"), QStringLiteral(":p_NAME_0"),
                                QStringLiteral("TIMESTAMP_FORMAT(:p_DUE_0,'YYYY-MM-DD')")}),
              QStringLiteral("MERGE INTO \"ORDERS\" AS tab\r\n"
                             "USING (VALUES\r\n"
                             "\t(:p_ID_0,:p_NAME_0,TIMESTAMP_FORMAT(:p_DUE_0,'YYYY-MM-DD'))\r\n"
                             ") AS src (\"ID\",\"NAME\",\"DUE\")\r\n"
                             "ON tab.\"ID\" = src.\"ID\"\r\n"
                             "WHEN MATCHED THEN\r\n"
                             "\tUPDATE SET \"NAME\"=src.\"NAME\",\"DUE\"=src.\"DUE\"\r\n"
                             "WHEN NOT MATCHED THEN\r\n"
                             "\tINSERT (\"ID\",\"NAME\",\"DUE\")\r\n"
                             "\tVALUES (src.\"ID\",src.\"NAME\",src.\"DUE\")"));
    // Lists of different length raise an error that names both counts, here 2 and 1, instead of
    // giving a statement whose values have shifted.
    EXPECT_EQ(ErrorOf([&] {
                  db2.GetUpsertSql(QString(), QStringLiteral("T"), QStringLiteral("A"),
                                   {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral(":a")});
              }),
              QStringLiteral("GetUpsertSql: 2 columns but 1 values"));
}

// The cast of an upsert marker never changes the value: character values the
// widest type (a cast to CHARACTER would be CHAR(1), to VARCHAR(5) a cut),
// numbers, dates and times the column's own type. Only DB2 has the graphic
// and bit-data forms, so their texts are pinned here.
TEST(DB2DBHelper, UpsertCastTypes)
{
    // The column type text decides when there is one, and the field type is the fallback for an
    // empty text. The rows "dbclob" and "xml" share ftWideMemo and still get different casts.
    struct Case {
        const char* columnType;
        TFieldType fieldType;
        const char* cast;
    };
    // The declared length is dropped for character types but kept for numbers, so "varchar(5)"
    // widens while "decimal(10,2)" stays. The graphic limit 16336 is half of 32672, as a graphic
    // character takes two bytes. With no column text there is no precision to copy, and ftBCD
    // falls back to DECFLOAT(34).
    const Case cases[] = {
        {"character", ftFixedChar, "VARCHAR(32672)"},
        {"varchar(5)", ftString, "VARCHAR(32672)"},
        {"long varchar", ftMemo, "LONG VARCHAR"},
        {"vargraphic(20)", ftWideString, "VARGRAPHIC(16336)"},
        {"graphic", ftFixedWideChar, "VARGRAPHIC(16336)"},
        {"binary", ftBytes, "VARCHAR(32672) FOR BIT DATA"},
        {"varbinary(64)", ftVarBytes, "VARCHAR(32672) FOR BIT DATA"},
        {"varchar(8) for bit data", ftVarBytes, "VARCHAR(32672) FOR BIT DATA"},
        {"clob", ftMemo, "CLOB"},
        {"blob", ftBlob, "BLOB"},
        {"dbclob", ftWideMemo, "DBCLOB"},
        {"xml", ftWideMemo, "CLOB"},
        {"decimal(10,2)", ftBCD, "DECIMAL(10,2)"},
        {"decfloat", ftFMTBcd, "DECFLOAT"},
        {"integer", ftInteger, "INTEGER"},
        {"timestamp", ftTimeStamp, "TIMESTAMP"},
        {"", ftString, "VARCHAR(32672)"},
        {"", ftLargeint, "BIGINT"},
        {"", ftBCD, "DECFLOAT(34)"},
        {"", ftDate, "DATE"},
        {"", ftBlob, "BLOB"},
        {"", ftUnknown, "VARCHAR(32672)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDB2DBHelper::UpsertCastType(QString::fromLatin1(c.columnType), c.fieldType),
                  QString::fromLatin1(c.cast))
            << c.columnType << " " << FieldTypeName(c.fieldType).toStdString();
    const TDB2DBHelper db2;
    // A bare marker gets the cast, to the widest type and not to the column's varchar(5).
    EXPECT_EQ(db2.GetUpsertValue(QStringLiteral(":p_A_0"), QStringLiteral("varchar(5)"), ftString),
              QStringLiteral("CAST(:p_A_0 AS VARCHAR(32672))"));
    // A value that is already a function call around the marker is returned untouched, since the
    // function gives the expression its type.
    EXPECT_EQ(db2.GetUpsertValue(QStringLiteral("TIMESTAMP_FORMAT(:p_D_0,'YYYY')"), QStringLiteral("date"), ftDate),
              QStringLiteral("TIMESTAMP_FORMAT(:p_D_0,'YYYY')"));
}

TEST(DB2DBHelper, DialectTexts)
{
    const TDB2DBHelper db2;
    // The row limit is appended to whatever text comes in. The statement is not parsed, so the
    // caller decides what it hands over.
    for (const TextCase& c : std::initializer_list<TextCase>{
             {"select * from T", "select * from T fetch first 100 rows only"},
             {"select * from T;", "select * from T; fetch first 100 rows only"},
             {"select * from T fetch first 5 rows only",
              "select * from T fetch first 5 rows only fetch first 100 rows only"},
         })
        EXPECT_EQ(db2.GetFirstRowsSql(QString::fromUtf8(c.input), 100), QString::fromUtf8(c.expected));
    EXPECT_EQ(db2.GetTestQuery(), QStringLiteral("select current time from (values 1) as test"));
    EXPECT_EQ(db2.GetStringToDateFunction(ftTimeStamp), QStringLiteral("TIMESTAMP_FORMAT"));
    EXPECT_TRUE(db2.NeedsDateFunction());
    EXPECT_EQ(db2.GetCommitInterval(), 1000);
    EXPECT_TRUE(db2.UseTransaction());
    // The marker is the name with a colon and carries no cast, even when a column type is given;
    // GetUpsertValue adds that for an upsert.
    EXPECT_EQ(db2.GetParamMarker(QStringLiteral("p_A_0"), QStringLiteral("varchar(5)")), QStringLiteral(":p_A_0"));
    EXPECT_EQ(db2.GetLobParamMarker(QStringLiteral("p_B_0"), QString()), QStringLiteral(":p_B_0"));
    // Each single quote is doubled on its own, so a pair that was there before becomes four. The
    // text must be escaped exactly once.
    EXPECT_EQ(db2.EscapeQuotes(QStringLiteral("O'Neil''s")), QStringLiteral("O''Neil''''s"));
    EXPECT_EQ(db2.GetBlobTypeName(), QStringLiteral("BLOB"));
    EXPECT_EQ(db2.GetClobTypeName(), QStringLiteral("CLOB"));
    EXPECT_EQ(db2.ClassName(), QStringLiteral("TDB2DBHelper"));
}

// A dialect that needs a date function and names none.
class TNoDateHelper : public TDBHelper {
    LVX_CLASS(TNoDateHelper)
public:
    // Switches between the two outcomes of GetStringToDateFunction: an error while true, an empty
    // name while false.
    bool needs = true;
    QString GetUpsertSql(const QString&, const QString&, const QString&, const QStringList&,
                         const QStringList&) const override
    {
        return QString();
    }
    bool NeedsDateFunction() const override { return needs; }
};

TEST(DBHelper, BaseDialect)
{
    // Not const, because the test changes the flag halfway through.
    TNoDateHelper base;
    // The base dialect does no quoting at all, so blanks and quotes pass through and a qualified
    // name is simply joined with a dot.
    EXPECT_EQ(base.QuoteName(QStringLiteral("My \"T\"")), QStringLiteral("My \"T\""));
    EXPECT_EQ(base.GetQualifiedName(QStringLiteral("S"), QStringLiteral("T")), QStringLiteral("S.T"));
    // Without a known syntax for a row limit the statement stays as it is, so the limit of 10 has
    // no effect on the text.
    EXPECT_EQ(base.GetFirstRowsSql(QStringLiteral("select 1"), 10), QStringLiteral("select 1"));
    EXPECT_EQ(base.GetTestQuery(), QString());
    // The message names the concrete class and not the base, which tells the author of a dialect
    // where the override is needed.
    EXPECT_EQ(ErrorOf([&] { base.GetStringToDateFunction(ftDateTime); }),
              QStringLiteral("Class: TNoDateHelper Should implement GetStringToDateFunction"));
    // A dialect that needs no date function gets an empty name and no error.
    base.needs = false;
    EXPECT_EQ(base.GetStringToDateFunction(ftDateTime), QString());
}

} // namespace
