#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One row of a field map: whether source column i is copied, into which
// destination field, with which date or number format; the marked flag
// is kept for the texts, no part of this program sets it.
struct TFieldMapEntry {
    bool Include = false;
    QString SourceField;
    QString DestField;
    QString DateFormat;
    bool Marked = false;
};

// The field-map text: one entry per source column in column order, each
// Include;SourceField;DestField;DateFormat;Marked, the flags "-1" or "0",
// written and read through the map-text codec (MapText), so names holding
// the separators come back whole.
namespace FieldMapText {

QString Text(const std::vector<TFieldMapEntry>& entries);
// The entries of a text; an entry of fewer than three parts, or whose
// Include or marked flag is no flag, raises an error naming the key (what
// the text is stored under) and the entry. A missing format is empty, a
// missing marked flag false.
std::vector<TFieldMapEntry> Parse(const QString& text, const QString& key);

} // namespace FieldMapText
