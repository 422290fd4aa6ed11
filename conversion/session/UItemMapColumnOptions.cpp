/*
 * Translates between plain source names and the entries shared with the item map, so setting names
 * rewrites the map's own list.
 */
#include "conversion/session/UItemMapColumnOptions.h"

TStringList TItemMapSourceColumnOptions::GetSourceItemNames() const
{
    TStringList names;
    if (Items) {
        for (const TItemMapItem& item : *Items)
            names.Add(item.SourceItem);
    }
    return names;
}

void TItemMapSourceColumnOptions::SetSourceItems(const TStringList& names)
{
    // Items must be bound by now; earlier destination names are lost.
    Items->clear();
    for (const QString& name : names)
        Items->push_back({true, name, QString()});
}
