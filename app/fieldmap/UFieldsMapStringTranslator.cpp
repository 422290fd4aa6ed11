#include "app/fieldmap/UFieldsMapStringTranslator.h"

#include "conversion/session/UDestOptions.h"
#include "conversion/session/UFieldMapText.h"
#include "conversion/session/USourceOptions.h"
#include "platform/Exception.h"

QString TFieldsMapStringTranslator::GetText() const
{
    std::vector<TFieldMapEntry> entries;
    for (int i = 0; i < SourceOptions->OriginColumnCount(); ++i) {
        TFieldMapEntry entry;
        entry.Include = SourceOptions->IsColumnSelected(i);
        entry.SourceField = SourceOptions->ColumnNames[i];
        if (entry.Include) {
            entry.DestField = DestOptions->GetFieldName(i);
            entry.DateFormat = DestOptions->GetDateFormat(i);
            entry.Marked = DestOptions->IsFieldMarked(i);
        }
        entries.push_back(entry);
    }
    return FieldMapText::Text(entries);
}

void TFieldsMapStringTranslator::SetText(const QString& text, const QString& key)
{
    const std::vector<TFieldMapEntry> entries = FieldMapText::Parse(text, key);
    SourceOptions->ClearSelectedColumns();
    DestOptions->ClearFields();
    const QStringList columns = SourceOptions->ColumnNames.Items();
    QStringList missing;
    for (int i = 0; i < int(entries.size()); ++i) {
        const TFieldMapEntry& entry = entries[i];
        if (!entry.Include)
            continue;
        // The entry names its column: found by that name wherever it
        // stands now (a table made again with its columns in another order
        // keeps each field with its column). A name the table no longer has
        // fails the item rather than fill the field from another column.
        int column = i;
        if (!entry.SourceField.isEmpty()) {
            column = int(columns.indexOf(entry.SourceField));
            if (column < 0) {
                missing << entry.SourceField;
                continue;
            }
        } else if (!columns.isEmpty() && i >= columns.size()) {
            // Only an entry without a name stands for column i; one the
            // source lacks is refused rather than read past the last column.
            throw Exception(
                key +
                QStringLiteral(": entry %1 is past the source's last column, %2.").arg(i + 1).arg(columns.size()));
        }
        SourceOptions->SelectColumn(column);
        DestOptions->AddField({entry.DestField, entry.DateFormat, QString(), entry.Marked});
    }
    if (!missing.isEmpty())
        throw Exception(key + QStringLiteral(": the source ") + SourceOptions->GetItemName() +
                        QStringLiteral(" has no column ") + missing.join(QStringLiteral(", ")) +
                        QStringLiteral(" any more; map its fields again and save the session."));
}
