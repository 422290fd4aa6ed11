#include "conversion/session/UFieldPairing.h"

#include "conversion/session/UDestOptions.h"
#include "conversion/session/USourceOptions.h"
#include "core/log/ULog.h"
#include "platform/Exception.h"

#include <algorithm>
#include <functional>

namespace {

using TMatch = std::function<bool(const QString& column, const QString& field)>;

// Gives each column still without a field the first free field that matches.
void PairBy(const QStringList& columns, const QStringList& fields, const TMatch& match, std::vector<int>& pairs,
            std::vector<bool>& taken)
{
    for (int c = 0; c < columns.size(); ++c) {
        for (int f = 0; pairs[c] < 0 && f < fields.size(); ++f) {
            if (!taken[f] && match(columns[c], fields[f])) {
                pairs[c] = f;
                taken[f] = true;
            }
        }
    }
}

// The field map of an item as one text: the source, its selected columns
// and the destination's fields. Similar tables into one share one map,
// which every table of the set reads by its names: no source is named.
QString MapOf(const TSourceOptions& source, const TDestOptions& dest)
{
    const QString item = source.SetType == u"SetTypeNTo1" ? QString() : source.GetItemName();
    return item + u'\n' + source.GetSelectedColumnNames().Items().join(u'\t') + u'\n' +
           dest.FieldNames.Items().join(u'\t');
}

// "1st", "2nd", "3rd", "4th", ...: which column of a repeated name.
QString Ordinal(int n)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13)
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

// Which of the stored names of its name names[k] is: 1 for the first.
int RankOf(const QStringList& names, int k)
{
    return int(names.mid(0, k).count(names[k])) + 1;
}

// The column each stored name stands for, or -1: the column at its stored
// position when that column has the name; else the n-th column of the
// name, n its rank among the stored names of that name. Names from the
// catalog, compared exactly: NOTE and note are two columns. A query may
// give two columns one name (a join's two IDs, "ID" + 10 as "ID"): the
// position tells which of them was chosen, also when only the second was,
// and the rank keeps their order when the result's columns moved. The
// positions are taken first, so a rank never takes the column another
// name's position names; a column so taken, or a rank the source no longer
// has, leaves the name without a column rather than give it another one.
std::vector<int> StoredColumns(const QStringList& columns, const QStringList& names, const std::vector<int>& positions)
{
    std::vector<int> found(names.size(), -1);
    std::vector<bool> taken(columns.size(), false);
    for (int k = 0; k < names.size(); ++k) {
        const int at = positions[k];
        if (at >= 0 && at < columns.size() && columns[at] == names[k] && !taken[at]) {
            found[k] = at;
            taken[at] = true;
        }
    }
    for (int k = 0; k < names.size(); ++k) {
        if (found[k] >= 0)
            continue;
        const int rank = RankOf(names, k);
        int column = -1;
        for (int seen = 0; seen < rank; ++seen) {
            column = int(columns.indexOf(names[k], column + 1));
            if (column < 0)
                break;
        }
        if (column >= 0 && !taken[column]) {
            found[k] = column;
            taken[column] = true;
        }
    }
    return found;
}

// A stored name without its column, as the failure names it: which of the
// columns of a repeated name it stood for, when the source has that name.
QString MissingColumn(const QStringList& columns, const QStringList& names, int k)
{
    if (!columns.contains(names[k]) && names.count(names[k]) == 1)
        return names[k];
    return names[k] + QStringLiteral(" (the ") + Ordinal(RankOf(names, k)) + QStringLiteral(" of that name)");
}

QString NoFieldMessage(const TDestOptions& dest, const QStringList& columns)
{
    return QStringLiteral("No field of ") + dest.GetItemName() + QStringLiteral(" for the column(s) ") +
           columns.join(QStringLiteral(", ")) + QStringLiteral("; map the fields in the wizard and save the session.");
}

} // namespace

namespace FieldPairing {

QString CleanFieldName(const QString& name)
{
    QString cleaned = name;
    for (const QChar c : {QChar(u'.'), QChar(u':'), QChar(u'\\')})
        cleaned.replace(c, u'_');
    return cleaned;
}

std::vector<int> Pair(const QStringList& columns, const QStringList& fields)
{
    // The names as they are first: " A" and "A" are two columns of a
    // catalog, each with a field of its own. Blanks at the ends are left
    // out only with the cleaning (a text file's header "ID, NAME").
    const QStringList& names = columns;
    std::vector<int> pairs(names.size(), -1);
    std::vector<bool> taken(fields.size(), false);
    PairBy(
        names, fields, [](const QString& c, const QString& f) { return c == f; }, pairs, taken);
    PairBy(
        names, fields, [](const QString& c, const QString& f) { return c.compare(f, Qt::CaseInsensitive) == 0; }, pairs,
        taken);
    PairBy(
        names, fields,
        [](const QString& c, const QString& f) {
            return CleanFieldName(c.trimmed()).compare(f, Qt::CaseInsensitive) == 0;
        },
        pairs, taken);
    if (names.size() == fields.size()) {
        // The columns left take the fields left, in order: with no names
        // in common, column i goes into field i.
        PairBy(
            names, fields, [](const QString&, const QString&) { return true; }, pairs, taken);
    }
    return pairs;
}

std::vector<TColumnField> PairChosenColumns(TSourceOptions& source, const TDestOptions& dest)
{
    const QStringList fields = dest.GetOwnFieldNames();
    if (dest.GetFieldCount() > 0 || fields.isEmpty())
        return {};
    source.CheckSelectedColumns();
    if (source.SelectedColumns.IsEmpty())
        source.SelectAllColumns();
    const QStringList names = source.GetSelectedColumnNames().Items();
    const std::vector<int> pairs = Pair(names, fields);
    std::vector<TColumnField> paired;
    for (int c = 0; c < names.size(); ++c)
        paired.push_back({names[c], pairs[c] < 0 ? QString() : fields[pairs[c]]});
    return paired;
}

void PairUnmappedFields(TSourceOptions& source, TDestOptions& dest)
{
    if (dest.GetFieldCount() > 0)
        return;
    dest.AfterLoad();
    if (dest.GetOwnFieldNames().isEmpty())
        return;
    source.AfterLoad();
    const std::vector<TColumnField> paired = PairChosenColumns(source, dest);
    QStringList unpaired;
    QStringList pairing;
    for (const TColumnField& pair : paired) {
        if (pair.Field.isEmpty())
            unpaired << pair.Column;
        else
            pairing << pair.Column + QStringLiteral(" -> ") + pair.Field;
    }
    if (!unpaired.isEmpty())
        throw Exception(NoFieldMessage(dest, unpaired));
    for (const TColumnField& pair : paired)
        dest.AddField({pair.Field, QString(), QString()});
    LogInfo(QStringLiteral("Fields paired by name: ") + pairing.join(QStringLiteral(", ")));
}

void CheckEveryColumnHasAField(const TSourceOptions& source, const TDestOptions& dest)
{
    if (dest.GetOwnFieldNames().isEmpty())
        return;
    QStringList columns = source.GetSelectedColumnNames().Items();
    if (columns.isEmpty())
        columns = source.ColumnNames.Items();
    const QStringList fields = dest.FieldNames.Items();
    QStringList unpaired;
    for (int i = 0; i < fields.size() && i < columns.size(); ++i) {
        if (fields[i].isEmpty())
            unpaired << columns[i];
    }
    if (!unpaired.isEmpty())
        throw Exception(NoFieldMessage(dest, unpaired));
}

void ApplyStoredColumnNames(TSourceOptions& source, TDestOptions& dest)
{
    const QStringList names = source.StoredNames.Names;
    source.StoredNames = {};
    const int fieldCount = dest.GetFieldCount();
    if (names.isEmpty() || names.size() != source.SelectedColumnCount() ||
        (fieldCount > 0 && fieldCount != names.size()))
        return;
    struct TPair {
        int column;
        TDestItemInfo field;
    };
    std::vector<TPair> pairs;
    const QStringList columns = source.ColumnNames.Items();
    std::vector<int> positions;
    for (int k = 0; k < names.size(); ++k) {
        bool ok = false;
        const int at = source.SelectedColumns[k].toInt(&ok);
        positions.push_back(ok ? at : -1);
    }
    const std::vector<int> found = StoredColumns(columns, names, positions);
    for (int k = 0; k < names.size(); ++k) {
        if (found[k] < 0) {
            source.StoredNames.Missing << MissingColumn(columns, names, k);
            continue;
        }
        TDestItemInfo field;
        if (fieldCount > 0)
            field = {dest.GetFieldName(k), dest.GetDateFormat(k), dest.GetNullIf(k), dest.IsFieldMarked(k)};
        pairs.push_back({found[k], field});
    }
    // In column order, as the field-map page shows and saves them.
    std::stable_sort(pairs.begin(), pairs.end(), [](const TPair& a, const TPair& b) { return a.column < b.column; });
    source.ClearSelectedColumns();
    if (fieldCount > 0)
        dest.ClearFields();
    for (const TPair& pair : pairs) {
        source.SelectColumn(pair.column);
        if (fieldCount > 0)
            dest.AddFieldFromFile(pair.field);
    }
    if (!source.StoredNames.Missing.isEmpty()) {
        source.StoredNames.MissingFrom = MapOf(source, dest);
        source.StoredNames.MissingIn = source.GetItemName();
    }
}

void CheckStoredColumnNames(TSourceOptions& source, const TDestOptions& dest)
{
    TStoredColumnNames& stored = source.StoredNames;
    if (stored.Missing.isEmpty())
        return;
    if (MapOf(source, dest) != stored.MissingFrom) {
        stored = {};
        return;
    }
    throw Exception(QStringLiteral("The source ") + stored.MissingIn + QStringLiteral(" has no column ") +
                    stored.Missing.join(QStringLiteral(", ")) +
                    QStringLiteral(" any more, which the session's field list names; map the fields in the wizard "
                                   "and save the session."));
}

} // namespace FieldPairing
