/*
 * Checks a list of recently used entries that is kept in the registry, newest first and bounded in
 * length. Entries go in through a list object and are read back through it, through a second list
 * on the same key, or as the stored registry values. The storing tests share one key, so each
 * deletes it before building its list.
 */
#include "platform/settings/MruList.h"
#include "platform/settings/Registry.h"

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("Software\\Quillmar\\Lantrovex\\MruTest");

TEST(MruListTest, KeepsEntriesMostRecentFirstOnceEach)
{
    Registry::DeleteKey(Key);
    TMruList list(Key);
    list.AddString(QStringLiteral("/data/a.uld"));
    list.AddString(QStringLiteral("/data/b.uld"));
    list.AddString(QStringLiteral("/data/a.uld"));
    // An empty string is ignored: it takes no place in the list.
    list.AddString(QString());
    EXPECT_EQ(list.Items(), (QStringList{"/data/a.uld", "/data/b.uld"}));
    // Paths differ by case on this system.
    list.AddString(QStringLiteral("/data/A.uld"));
    EXPECT_EQ(list.Items(), (QStringList{"/data/A.uld", "/data/a.uld", "/data/b.uld"}));
    // Another list on the same key (the start dialog) reads the same entries.
    EXPECT_EQ(TMruList(Key).Items(), list.Items());
}

TEST(MruListTest, DropsTheOldestBeyondMaxItems)
{
    Registry::DeleteKey(Key);
    TMruList list(Key);
    EXPECT_EQ(list.MaxItems, 10);
    for (int i = 1; i <= 12; ++i)
        list.AddString(QStringLiteral("f%1.sql").arg(i));
    // The twelve adds run from f1 to f12, so with room for ten, f1 and f2 have dropped out and f3
    // is last.
    const QStringList items = list.Items();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first(), QStringLiteral("f12.sql"));
    EXPECT_EQ(items.last(), QStringLiteral("f3.sql"));
    EXPECT_EQ(Registry::ValueNames(Key).size(), 10);

    // A list cut shorter later also drops the stored surplus.
    TMruList shorter(Key, 3);
    shorter.AddString(QStringLiteral("f13.sql"));
    EXPECT_EQ(shorter.Items(), (QStringList{"f13.sql", "f12.sql", "f11.sql"}));
    EXPECT_EQ(Registry::ValueNames(Key).size(), 3);
}

TEST(MruListTest, ListWithoutKeyKeepsNothing)
{
    TMruList list;
    list.AddString(QStringLiteral("/data/a.uld"));
    EXPECT_TRUE(list.Items().isEmpty());
}

} // namespace
