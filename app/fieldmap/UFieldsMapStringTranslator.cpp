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
    const int columns = SourceOptions->OriginColumnCount();
    for (int i = 0; i < int(entries.size()); ++i) {
        const TFieldMapEntry& entry = entries[i];
        if (!entry.Include)
            continue;
        // Entry i stands for column i: one the source lacks is refused
        // rather than read past the last column.
        if (columns > 0 && i >= columns)
            throw Exception(key + QStringLiteral(": entry %1 (%2) is past the source's last column, %3.")
                                      .arg(i + 1)
                                      .arg(entry.SourceField)
                                      .arg(columns));
        SourceOptions->SelectColumn(i);
        DestOptions->AddField({entry.DestField, entry.DateFormat, QString(), entry.Marked});
    }
}
