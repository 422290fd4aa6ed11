/*
 * Turns a list of name=field type into one of name=column type for a target kind, and takes column
 * names from entries with or without a type.
 */
#include "database/dialect/UTableCreateHelper.h"

#include "core/log/ULog.h"

void TTableCreateHelper::MapFieldTypes(const TStringList& fields, const QString& kind)
{
    // Has to precede the loop, since GetColumnType answers from the list chosen here.
    m_fieldTypeMap.SetDBType(kind);
    TLogger* log = TLog::GetGlobalLogger();
    log->LogDebug(QStringLiteral("Source DB Type: Query"));
    log->LogDebug(fields.Text());
    ColumnTypes.Clear();
    for (int i = 0; i < fields.Count(); ++i)
        ColumnTypes.SetValue(fields.Names(i), m_fieldTypeMap.GetColumnType(fields.ValueFromIndex(i)));
    log->LogDebug(QStringLiteral("Dest DB Type: ") + kind);
    log->LogDebug(ColumnTypes.Text());
}

QString ColumnNameOfEntry(const TStringList& list, int index)
{
    return list[index].contains(list.NameValueSeparator) ? list.Names(index) : list[index];
}
