// Queries against the real test database: values arrive exactly as they
// were written, NULL stays apart from empty, parameters bind by name.
#include "TestDatabase.h"
#include "TestUtil.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/UniQuery.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Writes rows through TUniQuery into a table with one column for each common type and compares
// what a second query reads back. The first tests cover the types, NULLs, repeated runs of a
// prepared statement and values given straight to ExecuteValues. The later ones cover marker
// names, streams, parameter arrays, record counts, movement within a result and errors. SetUp
// makes a new table for each test, and InsertSql supplies the statement for those that fill every
// column.
class UniQueryDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base class must have connected first; after a fatal failure there, the table cannot
        // be created and the test body does not run.
        if (!HasFatalFailure())
            table = CreateTable(QStringLiteral("TYPES"),
                                QStringLiteral("\"ID\" integer not null primary key, \"SI\" smallint, \"I\" integer,"
                                               " \"BI\" bigint, \"DEC\" decimal(31,6), \"R\" real, \"D\" double,"
                                               " \"CH\" char(10), \"VC\" varchar(100), \"CL\" clob, \"BL\" blob,"
                                               " \"DT\" date, \"TM\" time, \"TS\" timestamp"));
    }

    // Each marker has the name of its column, so a loop over column names can also set the
    // parameters. The statement lists no columns, so the markers must stay in the order SetUp
    // creates them.
    QString InsertSql() const
    {
        return QStringLiteral("insert into \"%1\" values (:ID, :SI, :I, :BI, :DEC, :R, :D, :CH, :VC, :CL, :BL,"
                              " :DT, :TM, :TS)")
            .arg(table);
    }

    QString table;
};

// One column's value as given and as expected back. The two texts differ only for CH, where the
// fixed length adds blanks.
struct TypedValue {
    const char* column;
    TFieldType type;
    QString written;  // as SetValueAs gets it
    QString readBack; // the field's text
};

// Three rounds of the values 0 to 255 give 768 bytes. The zero bytes among them would cut the data
// short if it were handled as a terminated text.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(static_cast<char>(b));
    return bytes;
}

// Long enough to need more than one read, and with characters of different byte lengths in UTF-8:
// ä takes two bytes and € three, so a mix-up of characters and bytes changes the text. The line
// ends are CR LF and must come back unchanged.
QString LongText()
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 äöü €\r\n").arg(i);
    return text;
}

TEST_F(UniQueryDbTest, EveryCommonTypeReadsBackExactlyWhatWasWritten)
{
    // The values sit at the edges of their types. DEC uses all 31 digits, 25 before the point and
    // 6 after. D is the next double above 1, and R must come back as 0.1 and not as the longer
    // number that a float widened to double would show.
    const std::vector<TypedValue> values = {
        {"SI", ftSmallint, "-32768", "-32768"},
        {"I", ftInteger, "2147483647", "2147483647"},
        {"BI", ftLargeint, "-9223372036854775808", "-9223372036854775808"},
        {"DEC", ftBCD, "-1234567890123456789012345.000050", "-1234567890123456789012345.000050"},
        {"R", ftFloat, "0.1", "0.1"},
        {"D", ftFloat, "1.0000000000000002", "1.0000000000000002"},
        {"CH", ftFixedChar, "abc", "abc       "},
        {"VC", ftString, "Grüße 😀 'quoted' \"double\" ; : &", "Grüße 😀 'quoted' \"double\" ; : &"},
        {"DT", ftDate, "2024-02-29", "2024-02-29"},
        {"TM", ftTime, "23:59:58", "23:59:58"},
        {"TS", ftTimeStamp, "2024-01-02 10:11:12.050000", "2024-01-02 10:11:12.050000"},
    };
    TUniQuery insert(&Db());
    insert.SetSQL(InsertSql());
    insert.Prepare();
    insert.ParamByName("ID").SetAsInteger(1);
    for (const TypedValue& v : values)
        insert.ParamByName(v.column).SetValueAs(v.type, v.written);
    insert.ParamByName("CL").SetAsMemo(LongText());
    insert.ParamByName("BL").SetAsBlob(AllBytes());
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1);

    TUniQuery select(&Db());
    // Trimming would turn the CH value back into abc, while the list expects it filled with seven
    // blanks to its ten characters.
    select.SetTrimFixedChar(false);
    select.SetSQL(QStringLiteral("select * from \"%1\"").arg(table));
    select.Open();
    ASSERT_FALSE(select.Eof());
    for (const TypedValue& v : values)
        EXPECT_EQ(select.FieldByName(v.column).AsString(), v.readBack) << v.column;
    EXPECT_EQ(select.FieldByName("CL").AsString(), LongText());
    EXPECT_EQ(select.FieldByName("BL").AsBytes(), AllBytes());
    // As text, binary data has one character per byte, so Latin-1 turns it back into the same
    // bytes.
    EXPECT_EQ(select.FieldByName("BL").AsString().toLatin1(), AllBytes());
    select.Next();
    EXPECT_TRUE(select.Eof());
}

TEST_F(UniQueryDbTest, FieldTypesFollowTheColumnTypes)
{
    // Only the key gets a value, so the types checked below must come from the column descriptions
    // and not from the data.
    ExecSql(QStringLiteral("insert into \"%1\" (\"ID\") values (1)").arg(table));
    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select * from \"%1\"").arg(table));
    select.Open();
    const std::vector<std::pair<const char*, TFieldType>> expected = {
        {"ID", ftInteger}, {"SI", ftSmallint}, {"BI", ftLargeint}, {"DEC", ftBCD}, {"R", ftFloat},
        {"D", ftFloat},    {"BL", ftBlob},     {"DT", ftDate},     {"TM", ftTime}, {"TS", ftTimeStamp}};
    // Comparing the names instead of the enum values makes a failure readable.
    for (const auto& [column, type] : expected)
        EXPECT_EQ(FieldTypeName(select.FieldByName(column).DataType()), FieldTypeName(type)) << column;
    // psqlODBC's Unicode driver reports its text types wide (the DB2 CLI
    // gives CLOB as SQL_CLOB, ftMemo).
    EXPECT_TRUE(IsCharacterFieldType(select.FieldByName("VC").DataType()));
    const TFieldType clob = select.FieldByName("CL").DataType();
    EXPECT_TRUE(clob == ftMemo || clob == ftWideMemo) << FieldTypeName(clob).toStdString();
    EXPECT_EQ(select.FieldByName("DEC").Precision(), 31);
    EXPECT_EQ(select.FieldByName("DEC").Scale(), 6);
    // ID is declared not null, which the field reports as required.
    EXPECT_TRUE(select.FieldByName("ID").Required());
}

TEST_F(UniQueryDbTest, NullStaysApartFromEmptyText)
{
    TUniQuery insert(&Db());
    insert.SetSQL(InsertSql());
    insert.Prepare();
    // Row 1: every value a typed NULL. Row 2: empty texts and empty bytes.
    for (int id = 1; id <= 2; ++id) {
        // The same parameters serve both rows, so whatever the first run left in them is removed
        // before the second.
        for (int i = 0; i < insert.Params().Count(); ++i)
            insert.Params()[i].Clear();
        // Has to follow the clearing loop, which empties the ID parameter as well.
        insert.ParamByName("ID").SetAsInteger(id);
        const std::vector<std::pair<const char*, TFieldType>> types = {
            {"SI", ftSmallint}, {"I", ftInteger},    {"BI", ftLargeint}, {"DEC", ftBCD}, {"R", ftFloat},
            {"D", ftFloat},     {"CH", ftFixedChar}, {"VC", ftString},   {"CL", ftMemo}, {"BL", ftBlob},
            {"DT", ftDate},     {"TM", ftTime},      {"TS", ftTimeStamp}};
        // Each NULL is given the type of its column, so the statement has a type to bind even
        // without a value.
        for (const auto& [column, type] : types)
            insert.ParamByName(column).SetNull(type);
        if (id == 2) {
            insert.ParamByName("VC").SetAsString(QStringLiteral(""));
            insert.ParamByName("CL").SetAsMemo(QStringLiteral(""));
            // In Qt an array made from "" is empty but not null, while a default one is null; the
            // test depends on that difference.
            insert.ParamByName("BL").SetAsBlob(QByteArray(""));
        }
        insert.Execute();
    }

    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select * from \"%1\" order by \"ID\"").arg(table));
    select.Open();
    // Starts at 1 because field 0 is the key, which has a value in both rows.
    for (int i = 1; i < select.FieldCount(); ++i) {
        EXPECT_TRUE(select.Fields(i).IsNull()) << select.Fields(i).FieldName().toStdString();
        // Asks for a null text, since an empty one would also pass a test for emptiness.
        EXPECT_TRUE(select.Fields(i).AsString().isNull());
    }
    select.Next();
    for (const char* column : {"VC", "CL", "BL"}) {
        EXPECT_FALSE(select.FieldByName(column).IsNull()) << column;
        EXPECT_FALSE(select.FieldByName(column).AsString().isNull()) << column;
        EXPECT_TRUE(select.FieldByName(column).AsString().isEmpty()) << column;
    }
    // Row 2 replaced only three of its NULLs, so the number column must still be NULL.
    EXPECT_TRUE(select.FieldByName("SI").IsNull());
}

TEST_F(UniQueryDbTest, APreparedStatementRunAgainSendsEachRunsValues)
{
    // Runs whose values keep their binding (same type and size) and runs
    // that change it (longer, NULL, more digits, another type), then a
    // statement of other markers on the same query.
    struct TRow {
        int Id;
        const char* Text; // nullptr: NULL
        const char* Number;
    };
    // Row 2 has the lengths of row 1, row 3 a longer text, row 4 a NULL text with a longer number,
    // and row 5 the reverse. Row 6 returns to a short text after the NULLs, so a length or NULL
    // mark left over from an earlier run would show.
    const TRow rows[] = {{1, "ab", "1.5"},   {2, "cd", "2.5"}, {3, "efgh", "2.5"}, {4, nullptr, "33.25"},
                         {5, "ij", nullptr}, {6, "kl", "4.5"}, {7, "", "-0.5"},    {8, "mnop", "123456.125"}};
    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\", \"VC\", \"DEC\") values (:ID, :VC, :DEC)").arg(table));
    insert.Prepare();
    for (const TRow& row : rows) {
        insert.ParamByName("ID").SetAsInteger(row.Id);
        if (row.Text)
            insert.ParamByName("VC").SetAsString(QString::fromUtf8(row.Text));
        else
            insert.ParamByName("VC").SetNull(ftString);
        if (row.Number)
            insert.ParamByName("DEC").SetValueAs(ftBCD, QString::fromUtf8(row.Number));
        else
            insert.ParamByName("DEC").SetNull(ftBCD);
        insert.Execute();
    }
    // The two markers come in another order than before, so bindings kept by position from the old
    // statement would put a text into ID. DEC is left out and must be NULL in row 9.
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"VC\", \"ID\") values (:VC, :ID)").arg(table));
    insert.Prepare();
    insert.ParamByName("VC").SetAsString(QStringLiteral("last"));
    insert.ParamByName("ID").SetAsInteger(9);
    insert.Execute();

    TUniQuery select(&Db());
    // The server itself replaces NULL by <null>, so the check does not rest on how the query class
    // reports NULL. Row 7 shows the contrast, with nothing between its bars for an empty text.
    select.SetSQL(QStringLiteral("select \"ID\", coalesce(\"VC\", '<null>'), coalesce(\"DEC\"::text, '<null>')"
                                 " from \"%1\" order by \"ID\"")
                      .arg(table));
    QStringList texts;
    for (select.Open(); !select.Eof(); select.Next())
        texts << select.Fields(0).AsString() + u'|' + select.Fields(1).AsString() + u'|' + select.Fields(2).AsString();
    EXPECT_EQ(texts,
              (QStringList{"1|ab|1.500000", "2|cd|2.500000", "3|efgh|2.500000", "4|<null>|33.250000", "5|ij|<null>",
                           "6|kl|4.500000", "7||-0.500000", "8|mnop|123456.125000", "9|last|<null>"}));
}

TEST_F(UniQueryDbTest, ValuesGivenForTheMarkersRunAPreparedStatementRunAfterRun)
{
    // Two rows a run, five columns a row. Later runs bring values that fit
    // the first run's bindings, wider ones, NULLs and other kinds (a number
    // too long for an integer as text, an integer as a decimal).
    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\", \"BI\", \"DEC\", \"VC\", \"TS\") values"
                                 " (:ID0, :BI0, :DEC0, :VC0, :TS0), (:ID1, :BI1, :DEC1, :VC1, :TS1)")
                      .arg(table));
    insert.Prepare();
    struct TRow {
        int Id;
        const char* Big; // nullptr: NULL
        const char* Number;
        const char* Text;
        const char* Stamp;
    };
    // Taken in pairs, these six rows make three runs. The second pair sets a row that fits the
    // first bindings beside one made of NULLs, and the third brings longer texts and numbers.
    const TRow rows[] = {
        {1, "5", "1.5", "ab", "2024-01-02 03:04:05.000006"},
        {2, "6", "22.25", "cdef", "2024-01-02 03:04:05"},
        {3, "7", "3.5", "gh", "2024-01-02 03:04:05.000007"}, // fits
        {4, nullptr, nullptr, nullptr, nullptr},
        {5, "12345678901234", "-123456789.123456", "a longer text than before",
         "2024-01-02 03:04:05.123456000"}, // wider
        {6, "8", "7", "", "2024-01-02 03:04:05.5"},
    };
    // One flat array for both rows, in the order of the markers: five values for the first row,
    // then five for the second. It is used again for each run, so every slot is set anew.
    std::vector<TUniValue> values(10);
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const TRow& row = rows[r];
        // Even rows fill slots 0 to 4 and odd rows 5 to 9: for r = 3 the offset is 1 * 5 = 5.
        TUniValue* v = values.data() + (r % 2) * 5;
        v[0].SetAsInteger(row.Id);
        if (!row.Big)
            v[1].SetNull(ftLargeint);
        else if (qstrlen(row.Big) > 9)
            v[1].SetValueAs(ftLargeint, QString::fromLatin1(row.Big));
        else
            v[1].SetAsLargeInt(QByteArray(row.Big).toLongLong());
        if (row.Number)
            v[2].SetValueAs(ftBCD, QString::fromLatin1(row.Number));
        else
            v[2].SetNull(ftBCD);
        if (row.Text)
            v[3].SetAsWideString(QString::fromUtf8(row.Text));
        else
            v[3].SetNull(ftWideString);
        if (row.Stamp)
            v[4].SetValueAs(ftTimeStamp, QString::fromLatin1(row.Stamp));
        else
            v[4].SetNull(ftTimeStamp);
        // Runs only when the second row of a pair is in place, at r = 1, 3 and 5.
        if (r % 2 == 1)
            insert.ExecuteValues(values.data(), static_cast<qsizetype>(values.size()));
    }
    // The count is that of the last run alone, two rows and not the six of the whole loop.
    EXPECT_EQ(insert.RowsAffected(), 2);
    // The parameters themselves were never set.
    EXPECT_TRUE(insert.ParamByName("ID0").IsNull());
    // The statement has ten markers, so nine values must be refused.
    EXPECT_THROW(insert.ExecuteValues(values.data(), 9), Exception);

    TUniQuery select(&Db());
    select.SetSQL(
        QStringLiteral("select \"ID\", \"BI\", \"DEC\", \"VC\", \"TS\" from \"%1\" order by \"ID\"").arg(table));
    QStringList texts;
    for (select.Open(); !select.Eof(); select.Next()) {
        QStringList row;
        for (int i = 0; i < 5; ++i)
            row << (select.Fields(i).IsNull() ? QStringLiteral("<null>") : select.Fields(i).AsString());
        texts << row.join(u'|');
    }
    // DEC is filled to six decimals, so 7 reads 7.000000. The nine digits .123456000 come back as
    // .123456, and .5 as .500000.
    EXPECT_EQ(texts, (QStringList{"1|5|1.500000|ab|2024-01-02 03:04:05.000006",
                                  "2|6|22.250000|cdef|2024-01-02 03:04:05.000000",
                                  "3|7|3.500000|gh|2024-01-02 03:04:05.000007", "4|<null>|<null>|<null>|<null>",
                                  "5|12345678901234|-123456789.123456|a longer text than before|"
                                  "2024-01-02 03:04:05.123456",
                                  "6|8|7.000000||2024-01-02 03:04:05.500000"}));
}

TEST_F(UniQueryDbTest, NativeValuesKeepTheirMeaning)
{
    TUniQuery insert(&Db());
    // No Prepare follows here: the parameters are there as soon as the text is set, and Execute
    // must also work on a statement that was not prepared. Markers without a value, such as SI and
    // DEC, must not stop it.
    insert.SetSQL(InsertSql());
    insert.ParamByName("ID").SetAsInteger(7);
    insert.ParamByName("BI").SetAsLargeInt(9007199254740993LL); // not representable as a double
    insert.ParamByName("D").SetAsFloat(-2.5e-300);
    // The last member is in milliseconds: 7 reads back as .007000 and not as .7 or .000007.
    insert.ParamByName("TS").SetAsSQLTimeStamp(TSQLTimeStamp{1999, 12, 31, 23, 59, 59, 7});
    // Year 1 must be written with four digits, 0001, to keep the date text in its fixed form.
    insert.ParamByName("DT").SetAsDate(QDate(1, 1, 1));
    insert.ParamByName("TM").SetAsTime(QTime(0, 0, 1));
    insert.ParamByName("CH").SetAsString(QStringLiteral("x"));
    insert.Execute();

    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select \"BI\", \"D\", \"TS\", \"DT\", \"TM\", \"CH\" from \"%1\"").arg(table));
    select.Open();
    EXPECT_EQ(select.FieldByName("BI").AsString(), "9007199254740993");
    EXPECT_EQ(select.FieldByName("BI").AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(select.FieldByName("D").AsFloat(), -2.5e-300);
    EXPECT_EQ(select.FieldByName("TS").AsString(), "1999-12-31 23:59:59.007000");
    // Read back as a native value, the fraction must be 7 again and not 7000 microseconds.
    EXPECT_EQ(select.FieldByName("TS").AsSQLTimeStamp().Fractions, 7u);
    EXPECT_EQ(select.FieldByName("DT").AsString(), "0001-01-01");
    EXPECT_EQ(select.FieldByName("TM").AsString(), "00:00:01");
    EXPECT_EQ(select.FieldByName("CH").AsString(), "x"); // TrimFixedChar is on at first
}

TEST_F(UniQueryDbTest, ParametersBindByExactNameAndSkipLiterals)
{
    ExecSql(QStringLiteral("insert into \"%1\" (\"ID\", \"VC\") values (1, ':ID'), (2, 'b'), (3, 'B')").arg(table));
    TUniQuery select(&Db());
    // :v inside quotes, :x in a block comment and :y after two dashes are no markers. The line
    // break ends the second comment, so :v_2 behind it counts again.
    select.SetSQL(QStringLiteral("select \"ID\", ':v' as \"LIT\" from \"%1\" /* :x */ where \"VC\" = :v"
                                 " or \"VC\" = :V -- :y\n or \"ID\" = :v_2 order by \"ID\"")
                      .arg(table));
    // v and V are two parameters because names are compared with their case; joined into one, only
    // one of the rows b and B would be found.
    EXPECT_EQ(select.Params().Names(), (QStringList{"v", "V", "v_2"}));
    select.ParamByName("v").SetAsString("b");
    select.ParamByName("V").SetAsString("B");
    select.ParamByName("v_2").SetAsInteger(1);
    select.Open();
    QStringList ids;
    for (; !select.Eof(); select.Next())
        ids.append(select.FieldByName("ID").AsString());
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    // x stands only inside a comment, so no parameter of that name may exist.
    EXPECT_THROW(select.ParamByName("x"), Exception);
}

TEST_F(UniQueryDbTest, LargeObjectsStreamFromADevice)
{
    // The 17 extra bytes leave a short last piece when the data is sent in blocks of a usual size.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    // The pattern repeats every 251 bytes, which does not line up with blocks whose size is a
    // power of two, so a lost, doubled or swapped block changes the bytes. For i = 1 the value is
    // 7919 % 251 = 138.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) % 251);
    auto stream = std::make_shared<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);

    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\", \"BL\") values (:id, :bl)").arg(table));
    insert.Prepare();
    // The parameter takes a shared pointer and is set once for both runs. The first run reads the
    // device to its end, so the second must go back to the start or it would store nothing.
    insert.ParamByName("bl").SetStream(stream, ftBlob);
    for (int id = 1; id <= 2; ++id) { // the stream starts again for the second row
        insert.ParamByName("id").SetAsInteger(id);
        insert.Execute();
    }

    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select \"BL\" from \"%1\" order by \"ID\"").arg(table));
    select.Open();
    EXPECT_EQ(select.FieldByName("BL").AsBytes(), bytes);
    select.Next();
    EXPECT_EQ(select.FieldByName("BL").AsBytes(), bytes);
}

TEST_F(UniQueryDbTest, ParameterArraysInsertManyRowsInOneExecution)
{
    TUniQuery insert(&Db());
    insert.SetSQL(
        QStringLiteral("insert into \"%1\" (\"ID\", \"VC\", \"DEC\", \"TS\") values (:id, :vc, :dec, :ts)").arg(table));
    insert.Prepare();
    const int rows = 2500;
    // Must come before the loop, as it makes the 2500 places that Values(r) then fills for each
    // parameter.
    insert.Params().SetValueCount(rows);
    for (int r = 0; r < rows; ++r) {
        insert.ParamByName("id").Values(r).SetAsInteger(r + 1);
        // Mixes NULLs into the array: r = 0, 10, 20 and so on, which are IDs 1, 11, 21.
        if (r % 10 == 0)
            insert.ParamByName("vc").Values(r).SetNull(ftString);
        else
            insert.ParamByName("vc").Values(r).SetAsString(QStringLiteral("row %1").arg(r + 1));
        insert.ParamByName("dec").Values(r).SetValueAs(ftBCD, QStringLiteral("%1.000001").arg(r));
        // The remainder is filled with zeros to six digits: r = 2499 gives 499 and so .000499, the
        // value expected for ID 2500.
        insert.ParamByName("ts").Values(r).SetValueAs(
            ftTimeStamp, QStringLiteral("2024-01-01 00:00:00.%1").arg(r % 1000, 6, 10, QLatin1Char('0')));
    }
    insert.Execute(rows);
    EXPECT_EQ(insert.RowsAffected(), rows);

    TUniQuery select(&Db());
    // Picks the first row, the second and the last, so that a value shifted to a neighbouring row
    // is noticed at either end.
    select.SetSQL(QStringLiteral("select * from \"%1\" where \"ID\" in (1, 2, 2500) order by \"ID\"").arg(table));
    select.Open();
    EXPECT_TRUE(select.FieldByName("VC").IsNull());
    EXPECT_EQ(select.FieldByName("TS").AsString(), "2024-01-01 00:00:00.000000");
    select.Next();
    EXPECT_EQ(select.FieldByName("VC").AsString(), "row 2");
    // ID 2 was written at r = 1, which makes its number 1.000001.
    EXPECT_EQ(select.FieldByName("DEC").AsString(), "1.000001");
    select.Next();
    EXPECT_EQ(select.FieldByName("TS").AsString(), "2024-01-01 00:00:00.000499");
}

// DB2 takes at most 32767 rows of an array in one execution, so a larger
// array runs in parts (psqlODBC has no such limit: here the parts show only
// in that every row arrives, with its own values, across the boundary).
TEST_F(UniQueryDbTest, ArraysLargerThanOneExecutionTakesRunInParts)
{
    const int part = 32767;
    // Ten rows more than fit, so the second part is much smaller than the first and has a length
    // of its own.
    const int rows = part + 10;
    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\", \"VC\") values (:id, :vc)").arg(table));
    insert.Prepare();
    insert.Params().SetValueCount(rows);
    for (int r = 0; r < rows; ++r) {
        insert.ParamByName("id").Values(r).SetAsInteger(r + 1);
        insert.ParamByName("vc").Values(r).SetAsString(QString::number(r + 1));
    }
    insert.Execute(rows);
    // The count must be the sum over the parts, 32767 + 10 = 32777, and not the 10 of the last
    // one.
    EXPECT_EQ(insert.RowsAffected(), rows);
    // Rows, the last id, and the rows whose text is their own id.
    EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) || ' ' || max(\"ID\") || ' '"
                                         " || sum(case when \"VC\" = \"ID\" || '' then 1 else 0 end) from \"%1\"")
                              .arg(table)),
              QStringList{QStringLiteral("32777 32777 32777")});
}

TEST_F(UniQueryDbTest, RecordCountCountsTheWholeResult)
{
    ExecSql(QStringLiteral("insert into \"%1\" (\"ID\") select g from generate_series(1, 120) g").arg(table));
    TUniQuery select(&Db());
    // Less than the 100 rows of the result, so the right count cannot come from the first block of
    // rows alone.
    select.SetFetchRows(50);
    select.SetQueryRecCount(true);
    // The count has to work with a bound parameter and with a semicolon at the end of the text.
    // IDs 21 to 120 pass the condition, which makes 100 rows.
    select.SetSQL(QStringLiteral("select * from \"%1\" where \"ID\" > :min;").arg(table));
    select.ParamByName("min").SetAsInteger(20);
    select.Open();
    EXPECT_EQ(select.RecordCount(), 100);
    // Switching it off changes the answer at once, on the result that is already open.
    select.SetQueryRecCount(false);
    EXPECT_EQ(select.RecordCount(), 1); // rows read so far
}

TEST_F(UniQueryDbTest, ABidirectionalResultMovesBackUnidirectionalDoesNot)
{
    ExecSql(QStringLiteral("insert into \"%1\" (\"ID\") select g from generate_series(1, 5) g").arg(table));
    TUniQuery select(&Db());
    // Five rows in blocks of two take three reads, so Last has to fetch further blocks before it
    // knows the last row.
    select.SetFetchRows(2);
    select.SetSQL(QStringLiteral("select \"ID\" from \"%1\" order by \"ID\"").arg(table));
    select.Open();
    select.Last();
    EXPECT_EQ(select.RecNo(), 5);
    // Last leaves the result at its end while row 5 is still current, so the Prior below goes to
    // row 4.
    EXPECT_TRUE(select.Eof());
    select.Prior();
    EXPECT_EQ(select.FieldByName("ID").AsInteger(), 4);
    // Record numbers count from 1, so number 2 is the row with ID 2.
    select.SetRecNo(2);
    EXPECT_EQ(select.FieldByName("ID").AsInteger(), 2);
    select.First();
    EXPECT_EQ(select.FieldByName("ID").AsInteger(), 1);

    // Closed before the direction is changed, and opened again so that the result is read with the
    // new setting.
    select.Close();
    select.SetUniDirectional(true);
    select.Open();
    select.Next();
    select.Next();
    EXPECT_EQ(select.FieldByName("ID").AsInteger(), 3);
    // The row number still counts on in a one-way result, although it cannot go back to an earlier
    // row.
    EXPECT_EQ(select.RecNo(), 3);
    EXPECT_THROW(select.Prior(), Exception);
    EXPECT_THROW(select.First(), Exception);
}

TEST_F(UniQueryDbTest, AnEmptyResultIsAtItsEnd)
{
    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select * from \"%1\"").arg(table));
    select.Open();
    EXPECT_TRUE(select.Active());
    EXPECT_TRUE(select.Eof());
    EXPECT_TRUE(select.IsEmpty());
    // Record numbers start at 1, so 0 stands for no current row.
    EXPECT_EQ(select.RecNo(), 0);
    // With no row to read, a field can still be reached by name and gives NULL instead of raising
    // an error.
    EXPECT_TRUE(select.FieldByName("VC").IsNull());
    // The columns are known even without rows: 14 are created in SetUp.
    EXPECT_EQ(select.FieldCount(), 14);
}

TEST_F(UniQueryDbTest, ErrorsCarryTheDriversMessage)
{
    TUniQuery select(&Db());
    select.SetSQL(QStringLiteral("select * from \"NO_SUCH_TABLE_X\""));
    try {
        select.Open();
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The driver's text names the missing table, so finding that name shows that the message
        // was passed on.
        EXPECT_TRUE(e.Message().contains("NO_SUCH_TABLE_X")) << e.Message().toStdString();
    }
    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\") values (1)").arg(table));
    // Open runs the insert before it finds that there is no result. The row with ID 1 therefore
    // stays in the table, and the loop below relies on it.
    EXPECT_THROW(insert.Open(), Exception); // ran, but returns no rows
    EXPECT_EQ(insert.RowsAffected(), 1);

    // A statement with parameters that the server refuses, prepared or not.
    for (const bool prepared : {false, true}) {
        TUniQuery duplicate(&Db());
        duplicate.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\") values (:id)").arg(table));
        if (prepared)
            duplicate.Prepare();
        // ID 1 is already taken by the insert above, so both passes break the primary key, once in
        // a direct run and once in a prepared one.
        duplicate.ParamByName("id").SetAsInteger(1);
        try {
            duplicate.Execute();
            FAIL() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains("duplicate key")) << e.Message().toStdString();
        }
    }
}

TEST_F(UniQueryDbTest, PrepareHasTheServerCheckTheStatement)
{
    TUniQuery insert(&Db());
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\", \"NO_SUCH_COLUMN\") values (:id, :x)").arg(table));
    try {
        // The unknown column must be reported now and not at the first run, before any parameter
        // has a value.
        insert.Prepare();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("NO_SUCH_COLUMN")) << e.Message().toStdString();
    }
    // After a failed Prepare the query must not pass for prepared, and the same object must accept
    // a new text and prepare that.
    EXPECT_FALSE(insert.Prepared());
    // Checking runs nothing.
    insert.SetSQL(QStringLiteral("insert into \"%1\" (\"ID\") values (:id)").arg(table));
    insert.Prepare();
    EXPECT_TRUE(insert.Prepared());
    TUniQuery count(&Db());
    count.SetSQL(QStringLiteral("select count(*) from \"%1\"").arg(table));
    count.Open();
    // A count of 0 shows that preparing the insert put no row into the table.
    EXPECT_EQ(count.Fields(0).AsInteger(), 0);
}

} // namespace
