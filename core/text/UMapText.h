#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one-line texts that store a list of entries of a few parts each: the
// field-map text, an item map's TableMaps, a destination's DestFields.
// Entries are joined by "|", the parts of an entry by ";".
//
// A part that holds ";", "|" or a double quote, or begins or ends with a
// blank, is written in double quotes with inner quotes doubled, so every
// name comes back as it was; every other part is written as it is, so a
// text of plain names reads as it always did. Reading takes a part as
// quoted only when it is one whole quoted item up to the next separator;
// any other part is taken as it stands.
namespace MapText {

// The parts of each entry joined by ";", the entries by "|".
QString Join(const QList<QStringList>& entries);
// The part as Join writes it.
QString Part(const QString& part);
// The entries of a text: the text trimmed, then cut at "|" and each entry
// at the separator, outside quoted parts. An empty text has no entries.
// When the text has no ";" outside quoted parts, older texts used "#"
// between the parts, and the separator ";" reads "#" instead.
QList<QStringList> Split(const QString& text, QChar separator = u';');
// The items of a list written as TStringList::DelimitedText writes it (an
// item with a blank, the delimiter or a double quote enclosed in double
// quotes, inner quotes doubled), cut at the delimiter alone: an unquoted
// item keeps its blanks. An empty text has no items.
QStringList SplitList(const QString& text, QChar delimiter = u',');
// The Include and marked flags of older texts: "-1", "0", "True", "False"
// (any case) or any whole number, non-zero meaning true; false and *ok
// false for any other text.
bool ReadFlag(const QString& text, bool* ok);
// The flag in part `index` of an entry that must have at least `parts`
// parts; an entry with fewer, or no flag there, raises an error naming the
// key (what the text is stored under) and the entry.
bool EntryFlag(const QStringList& entry, int index, int parts, const QString& key);
// "-1" or "0".
QString FlagText(bool flag);

} // namespace MapText
