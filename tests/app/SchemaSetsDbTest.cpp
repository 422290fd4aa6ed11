/*
 * Exercises the options behind sessions that copy many tables at once. Session text is written to
 * a file, loaded into an options object, compared and sometimes saved back; after that the set
 * options fill in one source or one destination from an item's name. The sets look names up in the
 * test database, so tables are created first, and AfterLoad is called again once the list of
 * existing tables has changed.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "core/settings/UIniFile.h"
#include "platform/Exception.h"

#include "DestTestKit.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

class SchemaSetsDbTest : public TableCopyDbTest {};

TEST_F(SchemaSetsDbTest, ChosenItemsReadFromEveryKeyAndRoundTripWhateverTheirNames)
{
    struct Case {
        QByteArray body;
        QStringList items;
    };
    // A TableMaps value is a list split at "|", each entry being flag#source#target. True and -1
    // keep an entry, False drops it, and the source part becomes the item: the fourth case gives
    // ORDERS, not ORDERS_COPY, leaves out LINES and keeps STOCK.
    const Case cases[] = {
        {"SelectedItems=A,B\r\nTables=X\r\n", {"A", "B"}},
        {"Tables=ORDERS,LINES,\"MY TABLE\"\r\n", {"ORDERS", "LINES", "MY TABLE"}},
        {"Collections=C1 C2\r\n", {"C1", "C2"}},
        {"TableMaps=True#ORDERS#ORDERS_COPY|False#LINES#LINES|-1#STOCK#STOCK\r\n", {"ORDERS", "STOCK"}},
        {"SelectedItems=\"MY TABLE\"\r\n", {"MY TABLE"}},
        {"SelectedItems=\"A B\",C,\"D E\"\r\n", {"A B", "C", "D E"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TSourceItemsOptions options;
        options.LoadFromFile(WriteSession(c.body), QStringLiteral("Load"));
        EXPECT_EQ(options.SelectedItems.Items(), c.items) << c.body.constData();
    }

    // Blanks, commas and quotes inside a name are the marks the saved list itself uses, so these
    // names come back whole only if saving and loading agree on the quoting.
    const QStringList names = {"MY TABLE", "A,B", "SAY \"HI\"", "PLAIN", "LAST ONE"};
    // The shorter lists give a value that starts and ends with a quote. Taking that outer pair as
    // quotes around the whole value would turn "A B","C D" into something else.
    for (const QStringList& list : {names, QStringList{"MY TABLE"}, QStringList{"A B", "C D"}}) {
        TSourceItemsOptions saved;
        saved.SelectedItems = TStringList(list);
        const QString file = dir.File(QStringLiteral("round.ula"));
        saved.SaveToFile(file, QStringLiteral("Load"));
        TSourceItemsOptions loaded;
        loaded.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loaded.SelectedItems.Items(), list);
        EXPECT_TRUE(loaded.IsSame(saved));
    }

    // With semicolons the entry does not divide into flag, source and target. It has to throw,
    // since an empty selection would pass for a session without tables.
    TSourceItemsOptions bad;
    EXPECT_THROW(bad.LoadFromFile(WriteSession("TableMaps=maybe;ORDERS;ORDERS\r\n"), QStringLiteral("Load")),
                 std::exception);
}

TEST_F(SchemaSetsDbTest, TheSetsLoadTypeIsTextWithTheOlderNumbersReadAsTheirNames)
{
    // Only 0 and 1 are translated. Another text, including the number 2, is kept as it stands, and
    // a missing key gives an empty load type.
    const std::pair<QByteArray, QString> cases[] = {
        {"LoadType=0\r\n", "Replace"},
        {"LoadType=1\r\n", "Append"},
        {"LoadType=Struct Only\r\n", "Struct Only"},
        {"LoadType=2\r\n", "2"},
        {"", ""},
    };
    for (const auto& [body, loadType] : cases) {
        TDestBatchDBOptions options;
        const QString file = WriteSession(body);
        options.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(options.LoadType, loadType) << body.constData();
        options.SaveToFile(file, QStringLiteral("Load"));
        // The default "-" tells a missing key from an empty one: for the last case the result must
        // be "", so the save has written the key even without a value.
        EXPECT_EQ(TIniFile(file).ReadString("Load", "LoadType", "-"), loadType);
    }
}

TEST_F(SchemaSetsDbTest, TheSetsConfigureEachItemsSourceAndTarget)
{
    const QString table = CreateTable(QStringLiteral("item"), QStringLiteral("\"ID\" integer"));
    const QString target = CreateTargetTable(QStringLiteral("item_t"), QStringLiteral("\"ID\" integer, \"D\" date"));
    auto choice = NewByName<TSchemaChoiceOptions>(QStringLiteral("TSchemaChoiceOptions"));
    // OTHER is not created anywhere in this test; count, first item and index come from the
    // selected list alone, which puts the real table at index 1.
    choice->ItemsOptions->SelectedItems = TStringList(QStringList{QStringLiteral("OTHER"), table});
    EXPECT_EQ(choice->GetItemCount(), 2);
    EXPECT_EQ(choice->GetFirstItem(), QStringLiteral("OTHER"));
    EXPECT_EQ(choice->IndexOfItem(table.toLower()), 1);
    EXPECT_EQ(choice->IndexOfItem(QStringLiteral("NONE")), -1);
    EXPECT_EQ(choice->GetSetName(), QStringLiteral("LVX"));
    auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
    choice->ConfigItem(*source, 1);
    EXPECT_EQ(source->GetTableName(), table);
    EXPECT_EQ(source->BaseName, table);
    EXPECT_EQ(source->GetSchemaName(), QStringLiteral("LVX"));
    choice->SchemaOptions->SourceSchema.clear();
    EXPECT_FALSE(choice->GetSetName().isEmpty()); // the database's name

    auto contain = NewByName<TSchemaContainOptions>(QStringLiteral("TSchemaContainOptions"));
    contain->BatchOptions->LoadType = TDestTableOptions::StructOnly;
    EXPECT_FALSE(contain->IsNewItem(target.toLower()));
    // CreateTargetTable below is given the same base name, so the name asked about here is the one
    // the new table gets.
    const QString later = UniqueName(QStringLiteral("later"));
    EXPECT_TRUE(contain->IsNewItem(later));
    CreateTargetTable(QStringLiteral("later"), QStringLiteral("\"ID\" integer"));
    // The table was made after the set had answered for its name, so the set is told to read the
    // existing tables again before it is asked a second time.
    contain->AfterLoad();
    EXPECT_FALSE(contain->IsNewItem(later));

    auto dest = NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
    // A leftover field, put in so that its removal by ConfigItem shows: FieldNames ends up empty
    // while the structure fields are the target's own ID and D.
    dest->AddFieldFromFile({QStringLiteral("OLD"), QString(), QString()});
    contain->ConfigItem(*dest, target);
    EXPECT_EQ(dest->GetTableName(), target);
    EXPECT_EQ(dest->GetLoadType(), QStringLiteral("Struct Only"));
    EXPECT_FALSE(dest->NeedConvert());
    EXPECT_TRUE(dest->FieldNames.IsEmpty());
    EXPECT_EQ(dest->GetStructFieldNames().Items(), (QStringList{"ID", "D"}));

    // Its load type in another letter case is the one it names; a text the
    // table destination does not know fails the item instead of appending.
    contain->BatchOptions->LoadType = QStringLiteral("struct only");
    contain->ConfigItem(*dest, target);
    EXPECT_FALSE(dest->NeedConvert());
    for (const char* loadType : {"2", "Update"}) {
        contain->BatchOptions->LoadType = QString::fromLatin1(loadType);
        // Equal results alone would also be met by two calls that both succeed, so the next check
        // pins the text itself.
        EXPECT_EQ(ErrorOf([&] { contain->AfterLoad(); }), ErrorOf([&] { contain->ConfigItem(*dest, target); }));
        EXPECT_EQ(ErrorOf([&] { contain->ConfigItem(*dest, target); }),
                  QStringLiteral("The load type \"%1\" of a many-tables session is none of Replace, Append and Struct "
                                 "Only.")
                      .arg(QString::fromLatin1(loadType)));
    }
}

TEST_F(SchemaSetsDbTest, ANameThatTwoTablesMatchOnlyWithoutRegardToCaseStandsForNeither)
{
    // T_TWIN_n and t_twin_n are two tables; T_Twin_n is neither of them.
    const QString upper = CreateTargetTable(QStringLiteral("twin"), QStringLiteral("\"ID\" integer"));
    const QString lower = upper.toLower();
    ExecTarget(QStringLiteral("create table ") + Quoted(lower) + QStringLiteral(" (\"id\" integer)"));
    // This table was made by plain SQL and not by CreateTargetTable, so it is entered in the
    // fixture's list by hand.
    targetTables << lower;
    QString mixed = lower;
    mixed[0] = u'T';
    mixed[2] = u'T';

    auto contain = NewByName<TSchemaContainOptions>(QStringLiteral("TSchemaContainOptions"));
    contain->AfterLoad();
    EXPECT_FALSE(contain->IsNewItem(upper));
    EXPECT_EQ(contain->ExistingItemName(upper), upper);
    EXPECT_EQ(contain->ExistingItemName(lower), lower);
    EXPECT_TRUE(contain->IsNewItem(mixed));
    EXPECT_EQ(contain->ExistingItemName(mixed), QString());

    auto choice = NewByName<TSchemaChoiceOptions>(QStringLiteral("TSchemaChoiceOptions"));
    choice->ItemsOptions->SelectedItems = TStringList(QStringList{upper, lower});
    // The upper-case name at index 0 also matches when case is ignored, so index 1 shows that an
    // exact spelling is preferred.
    EXPECT_EQ(choice->IndexOfItem(lower), 1);
    EXPECT_EQ(choice->IndexOfItem(mixed), -1);
}

} // namespace
