/*
 * Checks how column types, defaults and indexes are carried from one database kind to another.
 * TDelphiFieldTypeMap turns field types into column types, and TTableCreateHelper does the same
 * for a whole name=type list. TDBFieldTypeMap converts the column types of one kind into those of
 * another by way of common types. TTableInfoMapper then adapts a TTableInfo in place, so its kinds
 * have to be set first and the order of its steps matters. Many of the tests are tables of input
 * and expected text whose failure message names the row.
 */
#include "database/dialect/UDelphiFieldTypeMap.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UTableInfo.h"
#include "database/tables/UDBFieldTypeMap.h"
#include "database/tables/UTableInfoMapper.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(DelphiFieldTypeMap, FieldTypesBecomeColumnTypesOfTheKind)
{
    TDelphiFieldTypeMap map;
    EXPECT_EQ(map.GetColumnType(QStringLiteral("ftInteger")), QString()) << "no kind chosen yet";
    map.SetDBType(QStringLiteral("DB2"));
    // The lookup ignores case, as FTLARGEINT shows. Types without an entry of their own, such as
    // ftSmallint, ftBCD and ftWideMemo, come back as varchar(255) and not as an empty text.
    for (const Case& c : std::initializer_list<Case>{{"ftInteger", "integer"},
                                                     {"ftLargeint", "bigint"},
                                                     {"ftBytes", "graphic(127)"},
                                                     {"ftBoolean", "smallint"},
                                                     {"ftString", "varchar(255)"},
                                                     {"ftDateTime", "date"},
                                                     {"ftDate", "date"},
                                                     {"ftTime", "time"},
                                                     {"ftTimeStamp", "timestamp"},
                                                     {"ftFloat", "double"},
                                                     {"ftBlob", "blob"},
                                                     {"ftWideString", "vargraphic(255)"},
                                                     {"ftMemo", "blob"},
                                                     {"ftSmallint", "varchar(255)"},
                                                     {"ftBCD", "varchar(255)"},
                                                     {"ftWideMemo", "varchar(255)"},
                                                     {"FTLARGEINT", "bigint"}})
        EXPECT_EQ(map.GetColumnType(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected)) << c.input;

    map.SetDBType(QStringLiteral("SQL Server"));
    EXPECT_EQ(map.GetColumnType(QStringLiteral("ftGuid")), QStringLiteral("uniqueidentifier"));
    // No type list belongs to this kind, so the one chosen for SQL Server stays in use while
    // DBType() already reports the new name. DBType() alone therefore does not tell which list
    // answers.
    map.SetDBType(QStringLiteral("Informix"));
    EXPECT_EQ(map.GetColumnType(QStringLiteral("ftGuid")), QStringLiteral("uniqueidentifier")) << "choice kept";
    EXPECT_EQ(map.DBType(), QStringLiteral("Informix"));
    // Each kind gets a new map. On a shared one, a kind without a list would go on answering from
    // the previous kind's list and the gap would not show.
    for (const char* kind : {"Access", "Oracle", "MySQL", "PostgreSQL", "SQLite", "DBF"}) {
        TDelphiFieldTypeMap kindMap;
        kindMap.SetDBType(QString::fromLatin1(kind));
        EXPECT_FALSE(kindMap.GetColumnType(QStringLiteral("ftInteger")).isEmpty()) << kind;
        EXPECT_FALSE(kindMap.GetColumnType(QStringLiteral("ftCursor")).isEmpty()) << kind;
    }
}

TEST(TableCreateHelper, AQueryFieldListGetsColumnTypes)
{
    TTableCreateHelper helper;
    // This entry must be gone afterwards: MapFieldTypes replaces the list and does not add to it.
    helper.ColumnTypes.Add(QStringLiteral("OLD=integer"));
    helper.MapFieldTypes(
        TStringList{QStringLiteral("ID=ftInteger"), QStringLiteral("AT=ftDateTime"), QStringLiteral("N=ftSmallint")},
        QStringLiteral("DB2"));
    EXPECT_EQ(helper.ColumnTypes.Items(),
              (QStringList{QStringLiteral("ID=integer"), QStringLiteral("AT=date"), QStringLiteral("N=varchar(255)")}));
}

// Converts a whole name=type list; the names and their order are kept and only the types change.
TStringList Converted(const char* source, const char* dest, const TStringList& types)
{
    TDBFieldTypeMap map;
    map.SetSourceDBType(QString::fromLatin1(source));
    map.SetDestDBType(QString::fromLatin1(dest));
    return map.ConvertTypes(types);
}

QString Convert(const char* source, const char* dest, const char* type)
{
    // A new map for each call keeps the lists chosen for one row from answering for the next. The
    // check with an unknown target kind depends on this.
    TDBFieldTypeMap map;
    map.SetSourceDBType(QString::fromLatin1(source));
    map.SetDestDBType(QString::fromLatin1(dest));
    return map.ConvertType(QString::fromLatin1(type));
}

TEST(DBFieldTypeMap, TheSameKindKeepsItsTypes)
{
    // With equal kinds sizes are not checked against a limit: varchar(9000) stays, although the
    // same type coming from another kind would turn into clob, as varchar(4001) does below.
    const TStringList types{QStringLiteral("A=decimal(10,2)"), QStringLiteral("B=varchar(50)"),
                            QStringLiteral("C=timestamp"), QStringLiteral("D=varchar(9000)")};
    EXPECT_EQ(Converted("DB2", "DB2", types), types);
    // Equal kinds still get their sizes tidied. Empty precision and scale are removed, so
    // numeric(,) becomes numeric, while character types with an empty or missing size get 255.
    EXPECT_EQ(Converted("PostgreSQL", "PostgreSQL",
                        TStringList{QStringLiteral("A=numeric(,)"), QStringLiteral("B=character varying()"),
                                    QStringLiteral("C=character")})
                  .Items(),
              (QStringList{QStringLiteral("A=numeric"), QStringLiteral("B=character varying(255)"),
                           QStringLiteral("C=character(255)")}));
    EXPECT_EQ(Converted("MySQL", "MySQL", TStringList{QStringLiteral("E=enum('a')")})[0],
              QStringLiteral("E=varchar('a')"));
    EXPECT_EQ(Converted("Oracle", "Oracle", TStringList{QStringLiteral("N=number(,)")})[0], QStringLiteral("N=number"));
    // Kinds compare as given: "DB2" and "db2" are converted through the common types.
    EXPECT_EQ(Converted("DB2", "db2", TStringList{QStringLiteral("G=graphic(10)")})[0],
              QStringLiteral("G=nvarchar(10)"));
}

// Each type is first matched to a common type and then to one of the target, with its size carried
// over. Into DB2 a missing, zero or unreadable varchar size becomes 255, 4000 is kept and 4001
// turns into clob. A scale of 0 selects a whole number type, so Oracle's number(10,0) gives bigint
// but number(10,2) gives decimal(10,2). Oracle's date also holds a time and becomes timestamp,
// whereas SQL Server's timestamp is a row version and becomes varchar(255).
TEST(DBFieldTypeMap, TypesConvertThroughTheCommonTypes)
{
    struct KindCase {
        const char* source;
        const char* dest;
        const char* type;
        const char* expected;
    };
    // The length at which text turns into a large type depends on both kinds. Leaving DB2,
    // varchar(2001) is already clob for Oracle and varchar(256) is longchar for Access, while
    // varchar(300) from SQLite is clob on the way in. Types without a counterpart, such as xml or
    // inet, become varchar(255).
    for (const KindCase& c :
         std::initializer_list<KindCase>{// Into DB2, sizes carried over and adjusted.
                                         {"PostgreSQL", "DB2", "integer", "integer"},
                                         {"PostgreSQL", "DB2", "numeric(12,3)", "decimal(12,3)"},
                                         {"PostgreSQL", "DB2", "numeric(,)", "decimal"},
                                         {"PostgreSQL", "DB2", "character varying(40)", "varchar(40)"},
                                         {"PostgreSQL", "DB2", "varchar", "varchar(255)"},
                                         {"PostgreSQL", "DB2", "varchar(0)", "varchar(255)"},
                                         {"PostgreSQL", "DB2", "varchar(abc)", "varchar(255)"},
                                         {"PostgreSQL", "DB2", "varchar(4000)", "varchar(4000)"},
                                         {"PostgreSQL", "DB2", "varchar(4001)", "clob"},
                                         {"PostgreSQL", "DB2", "interval", "varchar(255)"},
                                         {"PostgreSQL", "DB2", "inet", "varchar(255)"},
                                         {"PostgreSQL", "DB2", "money", "varchar(255)"},
                                         {"MsSql", "DB2", "timestamp", "varchar(255)"},
                                         {"MsSql", "DB2", "uniqueidentifier", "varchar(255)"},
                                         {"MsSql", "DB2", "decimal(18,0)", "bigint"},
                                         {"MsSql", "DB2", "nvarchar(max)", "dbclob"},
                                         {"Oracle", "DB2", "number", "decimal"},
                                         {"Oracle", "DB2", "number(10,0)", "bigint"},
                                         {"Oracle", "DB2", "number(10,2)", "decimal(10,2)"},
                                         {"Oracle", "DB2", "date", "timestamp"},
                                         {"Oracle", "DB2", "timestamp(6)", "timestamp"},
                                         {"MySQL", "DB2", "enum('a','b')", "nvarchar(255)"},
                                         {"MySQL", "DB2", "set", "integer"},
                                         {"SQLite", "DB2", "varchar(300)", "clob"},
                                         {"SQLite", "DB2", "varchar(30)", "varchar(30)"},
                                         {"SQLite", "DB2", "float", "varchar(255)"},
                                         // Out of DB2.
                                         {"DB2", "MsSql", "decimal(9,2)", "decimal(9,2)"},
                                         {"DB2", "MsSql", "varchar(5000)", "varchar(MAX)"},
                                         {"DB2", "Oracle", "timestamp", "timestamp"},
                                         {"DB2", "Oracle", "varchar(2001)", "clob"},
                                         {"DB2", "Oracle", "vargraphic(3000)", "nclob"},
                                         {"DB2", "Access", "decimal(9,2)", "numeric"},
                                         {"DB2", "Access", "varchar(256)", "longchar"},
                                         {"DB2", "MySQL", "varchar(30000)", "text"},
                                         {"DB2", "PostgreSQL", "blob(1048576)", "bytea"},
                                         {"DB2", "PostgreSQL", "long varchar", "text"},
                                         {"DB2", "PostgreSQL", "xml", "varchar(255)"},
                                         {"Access", "MsSql", "currency", "money"},
                                         {"Access", "Access", "currency", "currency"},
                                         {"PostgreSQL", "Access", "money", "varchar(255)"},
                                         {"Oracle", "Oracle", "date", "date"},
                                         {"MsSql", "Oracle", "datetime", "date"}}) {
        EXPECT_EQ(Convert(c.source, c.dest, c.type), QString::fromLatin1(c.expected))
            << c.source << " " << c.type << " -> " << c.dest;
    }
    // An unknown target gives an empty type and no error, so callers have to look for the empty
    // text themselves.
    EXPECT_EQ(Convert("DB2", "Informix", "integer"), QString()) << "no from-common list chosen";
}

TEST(TableInfoMapper, DefaultValuesAreSimplified)
{
    // Wrapping is removed from the outside in: ('x') loses its parentheses and then its quotes,
    // and ((1)) ends as 1. Casts and the N prefix go too, but only outside the quotes, so 'a::b'
    // and 'Smith (Jr)' keep their content. Doubled quotes are halved. A nextval call gives an
    // empty default. 'NULL' and 'current_date' keep their quotes, since without them a later step
    // could not tell the text from the keyword.
    for (const Case& c : std::initializer_list<Case>{{"'ABC'", "ABC"},
                                                     {"CURRENT TIMESTAMP", "CURRENT TIMESTAMP"},
                                                     {"42", "42"},
                                                     {"'Smith (Jr)'", "Smith (Jr)"},
                                                     {"'DON''T'", "DON'T"},
                                                     {"'a::b'", "a::b"},
                                                     {"('x')", "x"},
                                                     {"((1))", "1"},
                                                     {"'abc'::character varying", "abc"},
                                                     {"nextval('orders_id_seq'::regclass)", ""},
                                                     {"N'Text'", "Text"},
                                                     {"''", ""},
                                                     // A text that spells a keyword stays a text.
                                                     {"'NULL'", "'NULL'"},
                                                     {"'current_date'", "'current_date'"},
                                                     {"NULL", "NULL"}})
        EXPECT_EQ(TTableInfoMapper::SimplifyDefaultValue(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

// Gives every column a unique index of its own, named I_ plus the column, and a place in the key.
// One column thus shows both whether its index is dropped and whether it leaves the key.
TTableInfo Indexed(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    TTableInfo info;
    for (const auto& [name, type] : columns) {
        info.Columns.Add(QString::fromLatin1(name));
        info.FieldTypes.SetValue(QString::fromLatin1(name), QString::fromLatin1(type));
        info.IndexColumns.SetValue(QStringLiteral("I_") + QString::fromLatin1(name), QString::fromLatin1(name));
        info.IndexTypes.SetValue(QStringLiteral("I_") + QString::fromLatin1(name), QStringLiteral("UNIQUE"));
        info.PrimaryKeys.SetValue(QString::fromLatin1(name), QStringLiteral("-1"));
    }
    return info;
}

TEST(TableInfoMapper, IndexesTheTargetCannotHoldAreDroppedAndIdentitiesJoinTheKey)
{
    TTableInfoMapper mapper;
    mapper.SetKinds(QStringLiteral("DB2"), QStringLiteral("DB2"));
    // The limit lies between A and B: varchar(1022) can be indexed in DB2 and varchar(1023)
    // cannot. B, C and D lose their indexes, so of the seven, counting I_AB, four remain.
    TTableInfo info = Indexed({{"A", "varchar(1022)"},
                               {"B", "varchar(1023)"},
                               {"C", "clob"},
                               {"D", "long varchar"},
                               {"E", "integer"},
                               {"F", "clob(1048576)"}});
    info.IndexColumns.SetValue(QStringLiteral("I_AB"), QStringLiteral("B,C"));
    info.IndexTypes.SetValue(QStringLiteral("I_AB"), QStringLiteral("NON_UNIQUE"));
    // G starts with neither an index nor a key flag, so its "-1" among the primary keys below can
    // only come from its being an identity.
    info.Identities.SetValue(QStringLiteral("G"), QStringLiteral("-1"));
    info.Columns.Add(QStringLiteral("G"));
    mapper.AdjustIndexes(info);
    EXPECT_EQ(info.IndexTypes.Items(), (QStringList{QStringLiteral("I_A=UNIQUE"), QStringLiteral("I_E=UNIQUE"),
                                                    QStringLiteral("I_F=UNIQUE"), QStringLiteral("I_AB=NON_UNIQUE")}));
    // Both index lists have to shrink together, as they are tied by index name.
    EXPECT_EQ(info.IndexColumns.Count(), 4);
    // A column taken out of the key keeps its entry with the value "false", so code that reads
    // PrimaryKeys has to look at the value and not just at the name.
    EXPECT_EQ(info.PrimaryKeys.Values(QStringLiteral("B")), QStringLiteral("false"));
    EXPECT_EQ(info.PrimaryKeys.Values(QStringLiteral("A")), QStringLiteral("-1"));
    EXPECT_EQ(info.PrimaryKeys.Values(QStringLiteral("G")), QStringLiteral("-1"));

    // Three large types in the spelling of different kinds. The first three targets below each
    // refuse one of them and PostgreSQL refuses none, so two or three indexes are left.
    TTableInfo other = Indexed({{"M", "nvarchar(max)"}, {"T", "longtext"}, {"N", "nclob"}});
    for (const auto& [kind, left] :
         {std::pair{"MsSql", 2}, std::pair{"MySQL", 2}, std::pair{"Oracle", 2}, std::pair{"PostgreSQL", 3}}) {
        // AdjustIndexes changes the info it is given, so every kind starts from an untouched copy.
        TTableInfo copy = other;
        mapper.SetKinds(QStringLiteral("DB2"), QString::fromLatin1(kind));
        mapper.AdjustIndexes(copy);
        EXPECT_EQ(copy.IndexTypes.Count(), left) << kind;
    }

    // With DB2 as target the size of a varchar is read as a number to compare it with the limit.
    // "MAX" is none, and the conversion error reaches the caller.
    TTableInfo bad = Indexed({{"X", "varchar(MAX)"}});
    mapper.SetKinds(QStringLiteral("MsSql"), QStringLiteral("DB2"));
    EXPECT_EQ(ErrorOf([&] { mapper.AdjustIndexes(bad); }), QStringLiteral("'MAX' is not a valid integer value"));
}

TEST(TableInfoMapper, DefaultsAndTypesBetweenDifferentKinds)
{
    TTableInfoMapper mapper;
    mapper.SetKinds(QStringLiteral("PostgreSQL"), QStringLiteral("DB2"));
    TTableInfo info;
    for (const char* entry :
         {"ID=integer", "BIG=decimal(31,2)", "HUGE=decimal(32,2)", "N=numeric(18,0)", "T=varchar(9)"})
        info.FieldTypes.Add(QString::fromLatin1(entry));
    info.Identities.SetValue(QStringLiteral("N"), QStringLiteral("-1"));
    info.DefaultValues.SetValue(QStringLiteral("ID"), QStringLiteral("nextval('t_id_seq'::regclass)"));
    info.DefaultValues.SetValue(QStringLiteral("T"), QStringLiteral("NULL"));
    info.DefaultValues.SetValue(QStringLiteral("BIG"), QStringLiteral("null"));
    // The defaults are first freed of source syntax, then the types are settled, and only then are
    // the defaults fitted to the target. The last step looks at the type text, so it has to see
    // the adjusted types.
    mapper.ConvertDefaultValuesBySourceDBType(info);
    mapper.AdjustTypes(info);
    mapper.ConvertDefaultValuesByDestDBType(info);
    // DB2 decimals hold at most 31 digits: decimal(31,2) just fits, and with 32 digits the column
    // becomes double.
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("BIG")), QStringLiteral("decimal(31,2)"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("HUGE")), QStringLiteral("double"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("N")), QStringLiteral("bigint"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("ID")), QString());
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("T")), QString());
    // A null default becomes 0 only where the type text contains "int", as for I=int further down.
    // For decimal(31,2) it is dropped.
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("BIG")), QString()) << "decimal holds no \"int\"";

    mapper.SetKinds(QStringLiteral("SQLite"), QStringLiteral("MySQL"));
    TTableInfo lite;
    for (const char* entry : {"B=boolean", "S1=timestamp", "S2=timestamp", "X=text", "I=int"})
        lite.FieldTypes.Add(QString::fromLatin1(entry));
    // 't' on the boolean column becomes 1 and null on the int column becomes 0. The defaults of
    // both timestamps and of the text column are dropped; MySQL takes no literal default for text.
    // Dropped means the entry is removed, so the list ends with two items and no empty ones.
    for (const char* entry : {"B='t'", "S1=CURRENT_TIMESTAMP", "S2=0", "X='x'", "I=null"})
        lite.DefaultValues.Add(QString::fromLatin1(entry));
    mapper.ConvertDefaultValuesBySourceDBType(lite);
    mapper.ConvertDefaultValuesByDestDBType(lite);
    EXPECT_EQ(lite.DefaultValues.Items(), (QStringList{QStringLiteral("B=1"), QStringLiteral("I=0")}));
}

} // namespace
