/*
 * Converts a field map to and from its stored text. Both directions depend on the same five
 * positions, so a change of order in one must be made in the other.
 */
#include "conversion/session/UFieldMapText.h"

#include "core/text/UMapText.h"

namespace FieldMapText {

QString Text(const std::vector<TFieldMapEntry>& entries)
{
    QList<QStringList> lines;
    for (const TFieldMapEntry& e : entries)
        lines << QStringList{MapText::FlagText(e.Include), e.SourceField, e.DestField, e.DateFormat,
                             MapText::FlagText(e.Marked)};
    return MapText::Join(lines);
}

std::vector<TFieldMapEntry> Parse(const QString& text, const QString& key)
{
    std::vector<TFieldMapEntry> entries;
    for (const QStringList& parts : MapText::Split(text)) {
        TFieldMapEntry entry;
        // Comes before parts[1] and parts[2] are read: it is given the minimum of three parts they
        // rely on.
        entry.Include = MapText::EntryFlag(parts, 0, 3, key);
        entry.SourceField = parts[1];
        entry.DestField = parts[2];
        entry.DateFormat = parts.value(3);
        // The size is tested first, so an entry of four parts is unmarked without looking for a
        // flag.
        entry.Marked = parts.size() >= 5 && MapText::EntryFlag(parts, 4, 5, key);
        entries.push_back(entry);
    }
    return entries;
}

} // namespace FieldMapText
