/*
 * Keeps a most-recent-first list as the values "1", "2" and so on of one key. AddString takes the
 * current list from Items, moves the entry to the front and hands it to Store. Store rewrites the
 * values from "1" up and deletes the surplus.
 */
#include "platform/settings/MruList.h"

#include "platform/settings/Registry.h"

#include <algorithm>

namespace {

// Read at most this many values of a key, whatever MaxItems says now: a
// list shortened later still drops the surplus of a longer one.
constexpr int MaxStoredItems = 100;

// Stops at the first missing number, so values behind a gap are neither listed nor deleted.
int StoredCount(const QString& key)
{
    int count = 0;
    while (count < MaxStoredItems && Registry::ValueExists(key, QString::number(count + 1)))
        ++count;
    return count;
}

} // namespace

QStringList TMruList::Items() const
{
    QStringList items;
    if (SubKey.isEmpty())
        return items;
    const int count = StoredCount(SubKey);
    for (int i = 1; i <= count; ++i) {
        const QString entry = Registry::ReadString(SubKey, QString::number(i)).value_or(QString());
        if (!entry.isEmpty() && !items.contains(entry))
            items << entry;
    }
    if (items.size() > std::max(MaxItems, 1))
        items = items.mid(0, std::max(MaxItems, 1));
    return items;
}

void TMruList::AddString(const QString& entry)
{
    if (SubKey.isEmpty() || entry.isEmpty())
        return;
    QStringList items = Items();
    items.removeAll(entry);
    items.prepend(entry);
    Store(items, StoredCount(SubKey));
}

void TMruList::Store(const QStringList& items, int oldCount) const
{
    const int count = std::min<int>(items.size(), std::max(MaxItems, 1));
    for (int i = 0; i < count; ++i)
        Registry::WriteString(SubKey, QString::number(i + 1), items[i]);
    // With MaxItems lowered from 10 to 4, ten stored entries become four written ones, and "5" to
    // "10" are deleted.
    for (int i = count + 1; i <= oldCount; ++i)
        Registry::DeleteValue(SubKey, QString::number(i));
}
