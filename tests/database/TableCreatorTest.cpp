/*
 * Checks the SQL a DB2 table creator writes, character by character, line ends and blanks
 * included. The usual path is to get a creator from the factory, fill a TTableInfo, pass its
 * address to SetTableInfo and call BuildSql, after which CreateSql, IndexSqls and GetSql hold the
 * result. BuildSql also writes NotNulls flags into that TTableInfo, which must outlive its use by
 * the creator. Default clauses and name checks are asked of the creator directly, with no table
 * set.
 */
#include "core/settings/UIniFile.h"
#include "core/system/USystemUtil.h"
#include "database/db2/UDB2TableCreator.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBImportSettings.h"
#include "database/dialect/UDBReadSettings.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"

#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TTableCreator> NewDB2Creator()
{
    // The factory finds the creator class by name, so the DB2 classes have to be registered before
    // it is asked. This runs for every creator made, so registering has to stand repetition.
    RegisterDB2Classes();
    return TDBObjectFactory::CreateTableCreator(QStringLiteral("DB2"));
}

// A description of columns given as name=type, flags and defaults set after.
TTableInfo Describe(const QString& table, std::initializer_list<QString> columns)
{
    TTableInfo info(QStringLiteral("LVX"), table);
    for (const QString& entry : columns) {
        const QString name = entry.section(u'=', 0, 0);
        info.Columns.Add(name);
        // Everything after the first '=' is the type, further '=' signs included. "NOTE=" gives an
        // empty type, which the creator replaces with its DefaultFieldType.
        info.FieldTypes.SetValue(name, entry.section(u'=', 1));
    }
    return info;
}

TEST(TableCreator, TheDB2CreatorIsMadeByNameWithItsTypes)
{
    const auto creator = NewDB2Creator();
    EXPECT_EQ(creator->ClassName(), QStringLiteral("TDB2TableCreator"));
    EXPECT_EQ(creator->DBHelper().ClassName(), QStringLiteral("TDB2DBHelper"));
    EXPECT_EQ(creator->FieldTypeList.Count(), 20);
    EXPECT_EQ(creator->FieldTypeList[3], QStringLiteral("decimal(18, 2)"));
    EXPECT_EQ(creator->FieldTypeList[19], QStringLiteral("long vargraphic"));
    EXPECT_EQ(creator->DefaultFieldType, QStringLiteral("varchar(255)"));
    EXPECT_EQ(creator->LobTypes.Items(),
              (QStringList{QStringLiteral("blob"), QStringLiteral("clob"), QStringLiteral("dbclob"),
                           QStringLiteral("long varchar"), QStringLiteral("long vargraphic")}));
    EXPECT_GE(creator->LobTypes.IndexOf(QStringLiteral("BLOB")), 0) << "type lists compare without case";
    EXPECT_TRUE(creator->SupportsAutoIncrement());
    EXPECT_TRUE(creator->SupportsIndexes());
    // The class name is put together from the kind, so "Oracle" leads to TOracleTableCreator. When
    // no such class is found, the factory raises an error instead of returning null.
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle")); }),
              QStringLiteral("Can not find class type: UOracleTableCreator.TOracleTableCreator"));
}

TEST(TableCreator, ATwoColumnKeyIsOneNamedConstraintAndItsColumnsAreNotNull)
{
    const auto creator = NewDB2Creator();
    TTableInfo info =
        Describe(QStringLiteral("order lines-2"),
                 {QStringLiteral("ORDER_ID=integer"), QStringLiteral("LINE=smallint"), QStringLiteral("NOTE=")});
    // Flags are texts: "-1" and "True" both put a column in the key, while "0" leaves it out
    // although it has an entry. NOTE therefore gets neither "not null" nor a place in the
    // constraint.
    info.PrimaryKeys.SetValue(QStringLiteral("ORDER_ID"), QStringLiteral("-1"));
    info.PrimaryKeys.SetValue(QStringLiteral("LINE"), QStringLiteral("True"));
    info.PrimaryKeys.SetValue(QStringLiteral("NOTE"), QStringLiteral("0"));
    creator->SetTableInfo(&info);
    creator->BuildSql();
    // The table name is quoted as given, but the constraint name is derived from it: the blank in
    // "order lines-2" is dropped and the hyphen becomes an underscore, giving pk_orderlines_2.
    // Each "not null" ends with a blank, hence the blank before its comma.
    EXPECT_EQ(creator->CreateSql,
              QStringLiteral("create table \"LVX\".\"order lines-2\" (\r\n"
                             "\"ORDER_ID\" integer not null ,\r\n"
                             "\"LINE\" smallint not null ,\r\n"
                             "\"NOTE\" varchar(255),\r\n"
                             "CONSTRAINT \"pk_orderlines_2\" PRIMARY KEY(\"ORDER_ID\",\"LINE\")\r\n)"));
    EXPECT_EQ(info.NotNulls.Values(QStringLiteral("LINE")), QStringLiteral("-1"));
    EXPECT_EQ(creator->GetSql(), creator->CreateSql + QStringLiteral("\r\n"));
}

TEST(TableCreator, WithoutKeyTheLastColumnEndsWithoutComma)
{
    const auto creator = NewDB2Creator();
    TTableInfo info = Describe(QStringLiteral("T"), {QStringLiteral("A=integer"), QStringLiteral("B=date")});
    info.NotNulls.SetValue(QStringLiteral("B"), QStringLiteral("-1"));
    creator->SetTableInfo(&info);
    creator->BuildSql();
    EXPECT_EQ(creator->CreateSql,
              QStringLiteral("create table \"LVX\".\"T\" (\r\n\"A\" integer,\r\n\"B\" date not null \r\n)"));

    // A type text that holds its own key suppresses the constraint clause.
    info.FieldTypes.SetValue(QStringLiteral("A"), QStringLiteral("integer Primary Key"));
    // B is now flagged as a key, which would normally add a constraint. The type text of A already
    // declares one, and a table can have only one primary key.
    info.PrimaryKeys.SetValue(QStringLiteral("B"), QStringLiteral("-1"));
    creator->BuildSql();
    EXPECT_EQ(creator->CreateSql, QStringLiteral("create table \"LVX\".\"T\" (\r\n\"A\" integer Primary Key,\r\n"
                                                 "\"B\" date not null \r\n)"));
}

TEST(TableCreator, IndexesAreNamedForTheirTableAndSkipKeyColumns)
{
    const auto creator = NewDB2Creator();
    TTableInfo info =
        Describe(QStringLiteral("ORDERS"), {QStringLiteral("ID=integer"), QStringLiteral("CODE=char(10)"),
                                            QStringLiteral("NAME=varchar(20)"), QStringLiteral("QTY=integer")});
    info.PrimaryKeys.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    const std::pair<const char*, const char*> indexes[] = {{"IDX1", "CODE"},       {"IDX1_ORDERS", "NAME,QTY"},
                                                           {"idx1 orders", "QTY"}, {"BY_ID", "QTY,ID"},
                                                           {"My.Idx#", "NAME"},    {"U\"Q", "CODE,NAME"}};
    for (const auto& [name, columns] : indexes)
        info.IndexColumns.SetValue(QString::fromUtf8(name), QString::fromUtf8(columns));
    info.IndexTypes.SetValue(QStringLiteral("IDX1"), QStringLiteral("UNIQUE"));
    info.IndexTypes.SetValue(QStringLiteral("IDX1_ORDERS"), QStringLiteral("UNIQUE"));
    info.IndexTypes.SetValue(QStringLiteral("idx1 orders"), QStringLiteral("NON_UNIQUE"));
    creator->SetTableInfo(&info);
    creator->BuildSql();

    // Six indexes go in and five come out: BY_ID covers QTY and ID, and since ID is a key column
    // the whole index is left out, not just that column.
    ASSERT_EQ(creator->IndexSqls.Count(), 5);
    // IDX1 does not contain the table name, so "_ORDERS" is appended. The next index is already
    // called IDX1_ORDERS, which is how the two come to clash.
    EXPECT_EQ(creator->IndexSqls[0],
              QStringLiteral("create unique index \"IDX1_ORDERS\" on \"LVX\".\"ORDERS\" (\"CODE\")"));
    // The same name again: its last 3 characters give way to "_" and a number below 100.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^create unique index \"IDX1_ORD_[0-9]{1,2}\" on \"LVX\".\"ORDERS\" "
                                                  "\\(\"NAME\",\"QTY\"\\)$"))
                    .match(creator->IndexSqls[1])
                    .hasMatch())
        << creator->IndexSqls[1].toStdString();
    EXPECT_TRUE(creator->IndexSqls[2].startsWith(QStringLiteral("create index \"idx1orders")))
        << creator->IndexSqls[2].toStdString();
    // Index and constraint names are quoted like every other name.
    EXPECT_EQ(creator->IndexSqls[3],
              QStringLiteral("create index \"My_Idx#_ORDERS\" on \"LVX\".\"ORDERS\" (\"NAME\")"));
    // A double quote inside a name is doubled within the quoted identifier, so U"Q plus the table
    // suffix becomes "U""Q_ORDERS".
    EXPECT_EQ(creator->IndexSqls[4],
              QStringLiteral("create index \"U\"\"Q_ORDERS\" on \"LVX\".\"ORDERS\" (\"CODE\",\"NAME\")"));
    // Only the single-column unique index marks its column not null.
    EXPECT_EQ(info.NotNulls.Values(QStringLiteral("CODE")), QStringLiteral("-1"));
    EXPECT_EQ(info.NotNulls.Values(QStringLiteral("NAME")), QString());
    EXPECT_TRUE(creator->GetSql().endsWith(creator->IndexSqls[4] + QStringLiteral("\r\n")));
}

TEST(TableCreator, DB2DefaultClauses)
{
    const auto creator = NewDB2Creator();
    struct Case {
        const char* type;
        const char* value;
        const char* clause;
    };
    // The type decides first: for timestamp both a date text and NULL end up as CURRENT_TIMESTAMP.
    // For smallint, True and false become 1 and 0 and -7 stays bare, while text that is no number
    // is quoted as one literal. Other types quote their values and double inner quotes, except for
    // null and the current date, time and timestamp keywords. CURRENT DAY is not among those and
    // is quoted.
    for (const Case& c :
         std::initializer_list<Case>{{"timestamp", "2020-01-01", " DEFAULT CURRENT_TIMESTAMP "},
                                     {"timestamp", "NULL", " DEFAULT CURRENT_TIMESTAMP "},
                                     {"smallint", "True", " DEFAULT 1 "},
                                     {"smallint", "false", " DEFAULT 0 "},
                                     {"smallint", "-7", " DEFAULT -7 "},
                                     {"smallint", "1); drop table x", " DEFAULT '1); drop table x' "},
                                     {"varchar(20)", "O'Brien", " DEFAULT 'O''Brien' "},
                                     {"integer", "42", " DEFAULT '42' "},
                                     {"date", "CURRENT DATE", " DEFAULT CURRENT_DATE "},
                                     {"date", "current_date", " DEFAULT CURRENT_DATE "},
                                     {"time", "CURRENT TIME", " DEFAULT CURRENT_TIME "},
                                     {"varchar(30)", "CURRENT_TIMESTAMP", " DEFAULT CURRENT_TIMESTAMP "},
                                     {"varchar(10)", "null", " DEFAULT NULL "},
                                     {"varchar(10)", "CURRENT DAY", " DEFAULT 'CURRENT DAY' "},
                                     // Quoted: a text, whatever it spells.
                                     {"varchar(10)", "'NULL'", " DEFAULT 'NULL' "},
                                     {"varchar(20)", "'CURRENT DATE'", " DEFAULT 'CURRENT DATE' "},
                                     {"smallint", "'1'", " DEFAULT '1' "},
                                     {"varchar(20)", "'O''Brien'", " DEFAULT 'O''Brien' "}}) {
        creator->FieldInfo.DataType = QString::fromUtf8(c.type);
        creator->FieldInfo.DefaultValue = QString::fromUtf8(c.value);
        EXPECT_EQ(creator->GetDefaultClause(), QString::fromUtf8(c.clause)) << c.type << " " << c.value;
    }
    // FieldInfo still holds the last row, a varchar(20), so this clause does not depend on the
    // column being numeric.
    EXPECT_EQ(creator->GetIdentityClause(),
              QStringLiteral(" generated by default as identity (start with 1 increment by 1)"));
}

TEST(TableCreator, NamesAreCleanedAndChecked)
{
    const auto creator = NewDB2Creator();
    // Blanks and separators become underscores, quotes, square brackets, # and $ disappear, and
    // letters go to upper case. Neighbouring characters can share one underscore: in "my table
    // (old)/2" both " (" and ")/" leave just one, giving MY_TABLE_OLD_2.
    const std::pair<const char*, const char*> cleaned[] = {{"  my table (old)/2 ", "MY_TABLE_OLD_2"},
                                                           {"a<br/>b", "A<BR_>B"},
                                                           {"\"[Q]\" a'b#c$", "Q_ABC"},
                                                           {"x\xEF\xBC\x88y\xEF\xBC\x89", "X_Y_"},
                                                           {"a.b,c;d:e-f+g\th", "A_B_C_D_E_F_G_H"}};
    for (const auto& [name, expected] : cleaned)
        EXPECT_EQ(creator->CleanTableName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
    EXPECT_EQ(creator->CleanFieldName(QString(300, u'x')), QString(255, u'X'));

    // An empty result means the name is accepted; otherwise the message lists the characters
    // found. The list has its own order: in "a (b)-c" the blank comes first in the name but is
    // reported after the parentheses.
    const std::pair<const char*, const char*> checked[] = {
        {"ORDERS", ""},
        {"\"Q\"", ""},
        {"a-b", "Field Name can not contain char \" -  \"."},
        {"a (b)-c", "Field Name can not contain char \" ( )   -  \"."},
        {"x<br/>", "Field Name can not contain char \" / <br/>  \"."}};
    for (const auto& [name, expected] : checked)
        EXPECT_EQ(creator->CheckFieldName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
    EXPECT_EQ(creator->CheckTableName(QStringLiteral("a#")),
              QStringLiteral("Table Name can not contain char \" #  \"."));
    EXPECT_EQ(creator->CheckIndexName(QStringLiteral("i$")),
              QStringLiteral("Index Name can not contain char \" $  \"."));
    EXPECT_EQ(creator->CheckTableName(QString(256, u'T')), QStringLiteral("Table Name length can not > 255."));
    EXPECT_EQ(creator->CheckTableName(QString(255, u'T')), QString());
    // This name is 257 characters long and also holds a hyphen. Only the length is reported, so
    // that check comes first.
    EXPECT_EQ(creator->CheckIndexName(QString(256, u'i') + u'-'), QStringLiteral("Index Name length can not > 255."));
}

TEST(TableCreator, ConfigIniSetsTheTypeOfColumnsWithoutOne)
{
    const QString file = ConfigIniFileName();
    // An ini file left by an interrupted run could already supply a type and fail the first check.
    QFile::remove(file);
    QDir().mkpath(QFileInfo(file).path());
    TDBImportSettings::Initialize();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QString());

    TIniFile(file).WriteString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"),
                               QStringLiteral("varchar(100)"));
    TDBImportSettings::Initialize();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QStringLiteral("varchar(100)"));
    // The creator is made after the setting is loaded, and the empty type of A takes varchar(100)
    // in place of the built-in varchar(255).
    const auto creator = NewDB2Creator();
    TTableInfo info = Describe(QStringLiteral("T"), {QStringLiteral("A=")});
    creator->SetTableInfo(&info);
    creator->BuildSql();
    EXPECT_EQ(creator->CreateSql, QStringLiteral("create table \"LVX\".\"T\" (\r\n\"A\" varchar(100)\r\n)"));

    // The setting is static, so left in place it would break tests in the same process that expect
    // varchar(255). The checks above are EXPECTs, which carry on after a failure, so this cleanup
    // is still reached.
    TDBImportSettings::Finalize();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QString());
    EXPECT_EQ(NewDB2Creator()->DefaultFieldType, QStringLiteral("varchar(255)"));
    QFile::remove(file);
}

} // namespace
