#include "conversion/session/UFieldPairing.h"

#include "conversion/session/UDestOptions.h"
#include "conversion/session/USourceOptions.h"
#include "core/ULog.h"
#include "platform/Exception.h"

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
    QStringList names;
    for (const QString& column : columns)
        names << column.trimmed();
    std::vector<int> pairs(names.size(), -1);
    std::vector<bool> taken(fields.size(), false);
    PairBy(
        names, fields, [](const QString& c, const QString& f) { return c == f; }, pairs, taken);
    PairBy(
        names, fields, [](const QString& c, const QString& f) { return c.compare(f, Qt::CaseInsensitive) == 0; }, pairs,
        taken);
    PairBy(
        names, fields,
        [](const QString& c, const QString& f) { return CleanFieldName(c).compare(f, Qt::CaseInsensitive) == 0; },
        pairs, taken);
    if (names.size() == fields.size()) {
        // The columns left take the fields left, in order: with no names
        // in common, column i goes into field i.
        PairBy(
            names, fields, [](const QString&, const QString&) { return true; }, pairs, taken);
    }
    return pairs;
}

void PairUnmappedFields(TSourceOptions& source, TDestOptions& dest)
{
    if (dest.GetFieldCount() > 0)
        return;
    dest.AfterLoad();
    const QStringList fields = dest.GetOwnFieldNames();
    if (fields.isEmpty())
        return;
    source.AfterLoad();
    source.CheckSelectedColumns();
    if (source.SelectedColumns.IsEmpty())
        source.SelectAllColumns();
    const QStringList names = source.GetSelectedColumnNames().Items();
    const std::vector<int> pairs = Pair(names, fields);
    QStringList unpaired;
    QStringList pairing;
    for (int c = 0; c < names.size(); ++c) {
        if (pairs[c] < 0)
            unpaired << names[c];
        else
            pairing << names[c] + QStringLiteral(" -> ") + fields[pairs[c]];
    }
    if (!unpaired.isEmpty())
        throw Exception(QStringLiteral("No field of ") + dest.GetItemName() + QStringLiteral(" for the column(s) ") +
                        unpaired.join(QStringLiteral(", ")) +
                        QStringLiteral("; map the fields in the wizard and save the session."));
    for (int c = 0; c < names.size(); ++c)
        dest.AddField({fields[pairs[c]], QString(), QString()});
    LogInfo(QStringLiteral("Fields paired by name: ") + pairing.join(QStringLiteral(", ")));
}

} // namespace FieldPairing
