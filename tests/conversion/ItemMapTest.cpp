/*
 * Tests how an item map walks the pairs of source and destination items. SelectItem takes a
 * position among the items to convert, points the source options at that item, and has the
 * destination and the fields set up for it. The many-to-many cases keep their pairs in Items,
 * which can hold unselected entries, so a position and an index into Items are different numbers.
 * The many-to-one case has a single destination and passes its writer along from item to item.
 * Both sets are bound to the map before an item is selected.
 */
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"

#include "WizardTestKit.h"

#include <array>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// A many-to-many map over the chosen tables ORDERS, ITEMS and PRICES.
class NToNItemMapTest : public ::testing::Test {
protected:
    NToNItemMapTest()
        : type(kit.Type("TableSetToTableSet")), sourceSet(QStringLiteral("Table"), QStringLiteral("SetTypeNToN")),
          destSet(QStringLiteral("Table")), map(*type)
    {
        auto& source = *TRttiUtil::CheckedCast<TTestSourceOptions>(sourceSet.SourceOptions.get());
        // Each chosen name needs a table behind it, here with one ID column and one row.
        for (const char* name : {"ORDERS", "ITEMS", "PRICES", "A/B"})
            source.AddTable(QString::fromLatin1(name), {"ID"}, NumberedRows(1, 1));
        TRttiUtil::CheckedCast<TTestChoiceOptions>(sourceSet.ChoiceOptions.get())->Chosen = {"ORDERS", "ITEMS",
                                                                                             "PRICES", "A/B"};
        map.SetSourceSet(&sourceSet);
        map.SetDestSet(&destSet);
    }
    // Gives access to the test class behind the map's destination column, so that a test can make
    // chosen names fail.
    TTestItemMapDestColumnOptions& DestColumn()
    {
        return *TRttiUtil::CheckedCast<TTestItemMapDestColumnOptions>(map.DestColumnOptions.get());
    }
    TTestDestOptions& Dest() { return *TRttiUtil::CheckedCast<TTestDestOptions>(destSet.DestOptions.get()); }

    // The order of these members matters: they are initialised from top to bottom, type is made by
    // kit, and map is built from type.
    TWizardKit kit;
    std::unique_ptr<TConvertTypeOptions> type;
    TNItemSourceSetOptions sourceSet;
    TNItemDestSetOptions destSet;
    TNToNItemMapOptions map;
};

TEST_F(NToNItemMapTest, OnlySelectedEntriesCountAndAreFoundByTheirOrder)
{
    map.Items = {{true, "ORDERS", "O"}, {false, "ITEMS", "I"}, {true, "PRICES", "P"}};
    EXPECT_EQ(map.GetItemCount(), 2);
    // The unselected ITEMS is skipped, so positions 0 and 1 lead to indexes 0 and 2 of Items.
    EXPECT_EQ(map.GetOriginIndex(0), 0);
    EXPECT_EQ(map.GetOriginIndex(1), 2);
    // There are only two selected entries, so position 2 raises an error that carries the number.
    EXPECT_EQ(ErrorOf([&] { map.GetOriginIndex(2); }), QStringLiteral("TNToNItemMapOptions.GetOriginIndex(2)"));
    // Here 2 is an index into Items, not a position among the selected entries.
    EXPECT_EQ(map.GetDestItemName(2), QStringLiteral("P"));
}

TEST_F(NToNItemMapTest, SelectingAnItemPreparesItsDestinationAndKeepsTheFinalName)
{
    struct TCase {
        const char* Source;
        const char* Dest;
        const char* Prepared; // the name the destination column is asked to prepare
    };
    // ORDERS_OLD is an ordinary name and stays as it is. "To Be Created" is replaced by the source
    // name with _COPY added, and slashes turn into underscores, so A/B gives A_B_COPY.
    const TCase cases[] = {
        {"ORDERS", "ORDERS_OLD", "ORDERS_OLD"},
        {"ITEMS", "to be created", "ITEMS_COPY"}, // any case; the choice names it
        {"A/B", "To Be Created", "A_B_COPY"},     // one cleaned name is made and written
        {"PRICES", "X\\Y", "X_Y"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Source);
        Calls().clear();
        // The unselected first entry makes position 0 differ from index 0; the result has to land
        // in Items[1].
        map.Items = {{false, "NONE", ""}, {true, QString::fromLatin1(c.Source), QString::fromLatin1(c.Dest)}};
        // Reset for each case, or a flag left by the case before would satisfy the check.
        Dest().SelectedByItemMap = false;
        map.SelectItem(0);
        const QString prepared = QString::fromLatin1(c.Prepared);
        EXPECT_EQ(sourceSet.SourceOptions->GetItemName(), QString::fromLatin1(c.Source));
        // The order counts: the destination is prepared before the fields are configured.
        EXPECT_EQ(Calls(),
                  (QStringList{"PrepareDestItem " + prepared, "ConfigFields " + QString::fromLatin1(c.Source)}));
        // The final name is written back to the entry and to the destination, so both refer to the
        // table that was prepared.
        EXPECT_EQ(map.Items[1].DestItem, prepared);
        EXPECT_EQ(Dest().TableName, prepared);
        EXPECT_TRUE(Dest().SelectedByItemMap);
    }
}

TEST_F(NToNItemMapTest, ADestinationThatCannotBeMadeIsLoggedAndTheItemGoesOn)
{
    // Makes the preparation of exactly this name fail.
    DestColumn().Failing = {QStringLiteral("ITEMS_COPY")};
    map.Items = {{true, "ITEMS", "To Be Created"}};
    TLogCapture log;
    map.SelectItem(0);
    EXPECT_EQ(log.Texts(QStringLiteral("error")), QStringList{"Can not create table ITEMS_COPY"});
    // The failure is logged rather than thrown, and the derived name is still stored in both
    // places.
    EXPECT_EQ(map.Items[0].DestItem, QStringLiteral("ITEMS_COPY"));
    EXPECT_EQ(Dest().TableName, QStringLiteral("ITEMS_COPY"));
    EXPECT_TRUE(Calls().contains(QStringLiteral("ConfigFields ITEMS")));
}

TEST_F(NToNItemMapTest, MapsAreTheSameWhenTheirEntriesAre)
{
    TNToNItemMapOptions other(*type);
    map.Items = {{true, "ORDERS", "O"}};
    other.Items = {{true, "ORDERS", "O"}};
    EXPECT_TRUE(map.IsSame(other));
    // Destination names are compared with regard to case.
    other.Items[0].DestItem = QStringLiteral("o");
    EXPECT_FALSE(map.IsSame(other));
    // An unselected entry counts as a difference as well.
    other.Items = {{true, "ORDERS", "O"}, {false, "ITEMS", ""}};
    EXPECT_FALSE(map.IsSame(other));

    // The source column rebuilds the entries from names.
    map.SourceColumnOptions->SetSourceItems({"ITEMS", "PRICES"});
    // The earlier ORDERS entry is gone; the new ones start selected and without a destination
    // name.
    EXPECT_EQ(map.Items, (TItemMapItems{{true, "ITEMS", ""}, {true, "PRICES", ""}}));
    EXPECT_EQ(map.SourceColumnOptions->GetSourceItemNames().Items(), (QStringList{"ITEMS", "PRICES"}));
}

TEST(NTo1ItemMapTest, AllItemsShareOneWriterThatTheFirstOpensAndTheLastCloses)
{
    TWizardKit kit;
    TNItemSourceSetOptions sourceSet(QStringLiteral("Table"), QStringLiteral("SetTypeNTo1"));
    // Three items, so that one of them is neither first nor last.
    TRttiUtil::CheckedCast<TTestChoiceOptions>(sourceSet.ChoiceOptions.get())->Chosen = {"A", "B", "C"};
    T1ItemDestSetOptions destSet(QStringLiteral("Table"));
    TNTo1ItemMapOptions map;
    map.SetSourceSet(&sourceSet);
    map.SetDestSet(&destSet);
    ASSERT_EQ(map.GetItemCount(), 3);
    // Each row gives SharedWriter, IsFirstItem and IsLastItem for one item. The middle item has
    // only the first set, so it neither opens nor closes the writer.
    const bool expected[3][3] = {{true, true, false}, {true, false, false}, {true, false, true}};
    for (int i = 0; i < 3; ++i) {
        map.SelectItem(i);
        // The flags are read right after each selection, as the next SelectItem changes them on
        // the same destination options.
        const TDestOptions& dest = *destSet.DestOptions;
        EXPECT_EQ((std::array<bool, 3>{dest.SharedWriter, dest.IsFirstItem, dest.IsLastItem}),
                  (std::array<bool, 3>{expected[i][0], expected[i][1], expected[i][2]}))
            << "item " << i;
    }
}

} // namespace
