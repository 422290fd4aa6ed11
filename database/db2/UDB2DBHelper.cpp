#include "database/db2/UDB2DBHelper.h"

#include "core/UStringUtil.h"
#include "database/db2/UDB2RecordCounter.h"
#include "platform/Exception.h"

bool TDB2DBHelper::IsDelimitedIdentifier(const QString& name)
{
    return IsEnclosedText(name, u'"');
}

QString TDB2DBHelper::QuoteName(const QString& name) const
{
    if (IsDelimitedIdentifier(name))
        return name;
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString TDB2DBHelper::GetUpsertSql(const QString& schema, const QString& table, const QString& keyColumn,
                                   const QStringList& columns, const QStringList& values) const
{
    if (columns.size() != values.size())
        throw Exception(QStringLiteral("GetUpsertSql: %1 columns but %2 values").arg(columns.size()).arg(values.size()));
    QStringList quoted;
    QStringList fromMerge;
    QStringList updates;
    for (const QString& column : columns) {
        const QString name = QuoteName(column);
        quoted.append(name);
        fromMerge.append(QStringLiteral("merge.") + name);
        updates.append(QStringLiteral("tab.") + name + QStringLiteral("=merge.") + name);
    }
    const QString key = QuoteName(keyColumn);
    const QStringList lines = {
        QStringLiteral("MERGE INTO ") + GetQualifiedName(schema, table) + QStringLiteral(" AS tab"),
        QStringLiteral("USING (VALUES"),
        QStringLiteral("\t(") + values.join(u',') + u')',
        QStringLiteral(") AS merge (") + quoted.join(u',') + u')',
        QStringLiteral("ON tab.") + key + QStringLiteral(" = merge.") + key,
        QStringLiteral("WHEN MATCHED THEN"),
        QStringLiteral("\tUPDATE SET ") + updates.join(u','),
        QStringLiteral("WHEN NOT MATCHED THEN"),
        QStringLiteral("\tINSERT (") + quoted.join(u',') + u')',
        QStringLiteral("\tVALUES (") + fromMerge.join(u',') + u')',
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString TDB2DBHelper::GetStringToDateFunction(TFieldType) const
{
    return QStringLiteral("TIMESTAMP_FORMAT");
}

QString TDB2DBHelper::GetTestQuery() const
{
    return QStringLiteral("select current time from (values 1) as test");
}

QString TDB2DBHelper::GetFirstRowsSql(const QString& sql, int rowCount) const
{
    return sql + QStringLiteral(" fetch first ") + QString::number(rowCount) + QStringLiteral(" rows only");
}

bool TDB2DBHelper::SupportsQueryRecCount(TUniConnection& connection, const QString&) const
{
    TDB2RecordCounter counter;
    counter.SetConnection(&connection);
    return !counter.IsVersion6();
}
