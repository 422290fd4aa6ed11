#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TDestOptions;
class TSourceOptions;

// Which destination field each source column goes into when no one has
// said: the automatic mapping of the field-map page and the run of a
// session without a stored field list share it.
namespace FieldPairing {

// The name with every ".", ":" and "\" replaced by "_".
QString CleanFieldName(const QString& name);
// For each column, the index of its field, or -1: first the field of its
// name (exactly, then without regard to case), then the field of its
// cleaned name with blanks at its ends left out (without regard to case),
// then, when there are as many fields as columns, the columns left take
// the fields left in order (by position when no name is shared). Each
// field goes to one column at most.
std::vector<int> Pair(const QStringList& columns, const QStringList& fields);
// One chosen source column and the destination field Pair gives it (empty
// when none).
struct TColumnField {
    QString Column;
    QString Field;
};
// The source's chosen columns (all when none is chosen: the choice becomes
// all), in choice order, each with the field Pair gives it among the
// destination's own fields. Reads nothing: the source's columns and the
// destination's fields are those read last. Empty, and the choice left as
// it is, when the destination has a field list or cannot name its fields.
std::vector<TColumnField> PairChosenColumns(TSourceOptions& source, const TDestOptions& dest);
// Before a run: a destination without a field list, its fields and the
// source's columns read anew, takes the chosen columns into the fields
// PairChosenColumns gives them, logged once; a column left without a field
// fails the item, naming it. Does nothing when the destination has a field
// list or cannot name its fields.
void PairUnmappedFields(TSourceOptions& source, TDestOptions& dest);
// Once a session is open: the names its file stores for the selected
// columns (the source's StoredNames) choose those columns by name, in the
// source's column order, and the destination's fields, one per selected
// column, follow their columns; so a table made again with its columns in
// another order keeps each field with its column. Each name takes the
// column at its stored position (Columns) when that column has the name,
// else the n-th column of the name, n its rank among the stored names of
// that name (a query's two columns of one name). A name left without its
// column is kept as missing, its field taken out: never another column.
// Nothing when no names are stored, or when they are not as many as the
// selected columns and the fields (a file changed by hand: the positions
// stand).
void ApplyStoredColumnNames(TSourceOptions& source, TDestOptions& dest);
// Before the item runs: raises, naming them, while names were missing and
// the field map is the one they were missing from (for similar tables into
// one, every table of the set: the map is the set's); a field map made
// anew since (the fields mapped again in the wizard) forgets them.
void CheckStoredColumnNames(TSourceOptions& source, const TDestOptions& dest);
// Before the item runs: a field list that leaves a chosen column without a
// field (a map run from the summary before it was completed, a file changed
// by hand) raises, naming the columns, before a statement names a field of
// no name. Only for a destination that names its own fields (a table).
void CheckEveryColumnHasAField(const TSourceOptions& source, const TDestOptions& dest);

} // namespace FieldPairing
