// The catalog as the metadata kinds give it, against the test database's
// DB2 catalog.
#include "TestDatabase.h"

#include "platform/Exception.h"
#include "platform/cli/UniMetaData.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Builds, before each test, a small schema of one table with many column types, two indexes, a
// view and a table whose name holds quotes, then asks TUniMetaData to describe it. A test picks a
// kind, sets restrictions and passes the fields it wants to Rows, which opens, reads and closes
// the result. The same object is used again within a test, so a restriction that no longer fits
// has to be replaced or cleared before the next read.
class UniMetaDataDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // statements below would run on a connection that may not be there.
        if (HasFatalFailure())
            return;
        // The column test lists these columns one by one, so their order, sizes and defaults must
        // change together with it. The primary key also brings the third index that the index test
        // counts.
        table = CreateTable(QStringLiteral("META"),
                            QStringLiteral("\"ID\" integer not null primary key, \"SI\" smallint, \"BI\" bigint,"
                                           " \"AMOUNT\" decimal(31,6) default 0, \"R\" real, \"D\" double,"
                                           " \"CODE\" char(10) not null, \"NAME\" varchar(50) default 'ABC',"
                                           " \"NOTE\" clob, \"DATA\" blob, \"DT\" date, \"TM\" time,"
                                           " \"TS\" timestamp default current_timestamp"));
        view = UniqueName(QStringLiteral("META_V"));
        // One arg() fills both %1 marks. NAME is descending so that the sort order of an index
        // column can be seen to differ.
        ExecSql(QStringLiteral("create unique index \"%1_UX\" on \"%1\" (\"CODE\", \"NAME\" desc)").arg(table));
        ExecSql(QStringLiteral("create index \"%1_IX\" on \"%1\" (\"DT\")").arg(table));
        ExecSql(QStringLiteral("create view \"%1\" as select \"ID\", \"NAME\" from \"%2\"").arg(view, table));
        odd = CreateTable(QStringLiteral("My \"\"Odd\"\" Name"), QStringLiteral("\"a\" integer"));
        // CREATE TABLE needs each inner quote doubled, but the catalog lists the plain name: My
        // ""Odd"" Name becomes My "Odd" Name here.
        odd.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }

    // Rows of a kind: each row's fields joined by "|".
    QStringList Rows(TUniMetaData& meta, const QStringList& fields)
    {
        QStringList rows;
        for (meta.Open(); !meta.Eof(); meta.Next()) {
            QStringList values;
            // A NULL field adds an empty part, so it looks the same as an empty text in the joined
            // row.
            for (const QString& f : fields)
                values.append(meta.FieldByName(f).AsString());
            rows.append(values.join(u'|'));
        }
        // Closed so that the next call can open the object with another kind or other
        // restrictions.
        meta.Close();
        return rows;
    }

    QString table, odd, view;
};

TEST_F(UniMetaDataDbTest, TablesAndViewsOfASchemaQuotedOrPlain)
{
    TUniMetaData meta(&Db());
    meta.SetMetaDataKind(QStringLiteral("Tables"));
    meta.SetRestriction(QStringLiteral("TABLE_CATALOG"), Db().Database());
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("\"LVX\""));
    meta.SetRestriction(QStringLiteral("TABLE_TYPE"), QStringLiteral("TABLE"));
    const QStringList tables = Rows(meta, {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"});
    EXPECT_TRUE(tables.contains(Db().Database() + "|LVX|" + table + "|TABLE"));
    EXPECT_TRUE(tables.contains(Db().Database() + "|LVX|" + odd + "|TABLE"));
    // filter() matches parts of a text, so this fails if the view's name shows up in any of the
    // joined fields.
    EXPECT_FALSE(tables.filter(view).size());

    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("LVX"));
    meta.SetRestriction(QStringLiteral("TABLE_TYPE"), QStringLiteral("VIEW"));
    const QStringList views = Rows(meta, {"TABLE_NAME", "TABLE_TYPE"});
    EXPECT_TRUE(views.contains(view + "|VIEW"));
    EXPECT_FALSE(views.contains(table + "|TABLE"));

    // The VIEW restriction has to go first, since the odd name belongs to a table.
    meta.SetRestriction(QStringLiteral("TABLE_TYPE"), QString());
    // The quoted form doubles the inner quotes again, on a copy, so odd keeps the name to compare
    // with.
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), u'"' + QString(odd).replace("\"", "\"\"") + u'"');
    EXPECT_EQ(Rows(meta, {"TABLE_NAME"}), QStringList{odd});
    // Quotes inside a name but not around it belong to the name, so this text must match as it
    // stands.
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), odd);
    EXPECT_EQ(Rows(meta, {"TABLE_NAME"}), QStringList{odd});
}

TEST_F(UniMetaDataDbTest, ColumnsCarryDB2TypeTexts)
{
    TUniMetaData meta(&Db());
    meta.SetMetaDataKind(QStringLiteral("Columns"));
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("\"LVX\""));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), u'"' + table + u'"');
    const QStringList columns = Rows(meta, {"COLUMN_NAME", "POSITION", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                            "DATA_SCALE", "NULLABLE", "DEFAULT_VALUE"});
    // Only the decimal fills precision and scale: AMOUNT is column 4, length 31, precision 31,
    // scale 6, nullable, default 0. Defaults come as SQL text, so 'ABC' keeps its quotes.
    EXPECT_EQ(columns, (QStringList{
                           "ID|1|INTEGER|4|||0|",
                           "SI|2|SMALLINT|2|||1|",
                           "BI|3|BIGINT|8|||1|",
                           "AMOUNT|4|DECIMAL|31|31|6|1|0",
                           "R|5|REAL|4|||1|",
                           "D|6|DOUBLE|8|||1|",
                           "CODE|7|CHARACTER|10|||0|",
                           "NAME|8|VARCHAR|50|||1|'ABC'",
                           "NOTE|9|CLOB|1048576|||1|",
                           "DATA|10|BLOB|1048576|||1|",
                           "DT|11|DATE|4|||1|",
                           "TM|12|TIME|3|||1|",
                           "TS|13|TIMESTAMP|10|||1|CURRENT TIMESTAMP",
                       }));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), view);
    EXPECT_EQ(Rows(meta, {"COLUMN_NAME", "DATA_TYPE"}), (QStringList{"ID|INTEGER", "NAME|VARCHAR"}));
}

TEST_F(UniMetaDataDbTest, UniqueAndNonUniqueIndexesWithTheirColumns)
{
    TUniMetaData meta(&Db());
    meta.SetMetaDataKind(QStringLiteral("Indexes"));
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("\"LVX\""));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), u'"' + table + u'"');
    // Maps index name to its flag: the row "X_UX|1" is split at the bar into key X_UX and value 1.
    QMap<QString, QString> unique;
    for (const QString& row : Rows(meta, {"INDEX_NAME", "UNIQUE"}))
        unique[row.section(u'|', 0, 0)] = row.section(u'|', 1);
    EXPECT_EQ(unique.value(table + "_UX"), "1");
    EXPECT_EQ(unique.value(table + "_IX"), "0");
    EXPECT_EQ(unique.size(), 3); // and the primary key's, unique too
    for (const QString& value : unique)
        EXPECT_TRUE(value == "1" || value == "0");

    meta.SetMetaDataKind(QStringLiteral("IndexColumns"));
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("LVX"));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), table);
    meta.SetRestriction(QStringLiteral("INDEX_NAME"), table + "_UX");
    // Positions count from 1 in the order of the index definition, not of the table's columns.
    EXPECT_EQ(Rows(meta, {"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"}),
              (QStringList{table + "_UX|CODE|1|ASC", table + "_UX|NAME|2|DESC"}));
}

TEST_F(UniMetaDataDbTest, AnUnknownKindFails)
{
    TUniMetaData meta(&Db());
    // Setting an unknown kind passes; the failure comes on Open, and the list of kinds can still
    // be read after it.
    meta.SetMetaDataKind(QStringLiteral("Procedures"));
    EXPECT_THROW(meta.Open(), Exception);
    EXPECT_EQ(meta.MetaDataKinds(), (QStringList{"Tables", "Columns", "Indexes", "IndexColumns"}));
}

} // namespace
