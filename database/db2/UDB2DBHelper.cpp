/*
 * Builds SQL texts in DB2's dialect. For an upsert, GetUpsertValue wraps a parameter marker in a
 * cast to the type UpsertCastType picks, which makes it fit for the VALUES row of the MERGE that
 * GetUpsertSql writes. Column names are quoted here, but values go into the text exactly as they
 * are passed. Only SupportsQueryRecCount needs a connection; the other methods work on their
 * arguments alone.
 */
#include "database/db2/UDB2DBHelper.h"

#include "database/db2/UDB2RecordCounter.h"
#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"

QString TDB2DBHelper::QuoteName(const QString& name) const
{
    QString inner = name;
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too: a"b becomes "a""b".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString TDB2DBHelper::GetUpsertSql(const QString& schema, const QString& table, const QString& keyColumn,
                                   const QStringList& columns, const QStringList& values) const
{
    // Columns and values are paired by position alone, so lists of different length cannot be
    // matched up and are refused before any SQL is built.
    if (columns.size() != values.size())
        throw Exception(
            QStringLiteral("GetUpsertSql: %1 columns but %2 values").arg(columns.size()).arg(values.size()));
    // "src", not the keyword MERGE, names the source row; SET targets stand
    // unqualified, and the key is matched on, not set.
    const QString key = QuoteName(keyColumn);
    QStringList quoted;
    QStringList fromSource;
    QStringList updates;
    for (const QString& column : columns) {
        const QString name = QuoteName(column);
        quoted.append(name);
        fromSource.append(QStringLiteral("src.") + name);
        // The quoted forms are compared, case included, because delimited identifiers keep their
        // case: with the key ID, a column id is another column and is updated.
        if (name != key)
            updates.append(name + QStringLiteral("=src.") + name);
    }
    // With the key ID and the columns ID and NAME, the source row is src ("ID","NAME"), the update
    // sets "NAME"=src."NAME", and the insert takes src."ID",src."NAME".
    QStringList lines = {
        QStringLiteral("MERGE INTO ") + GetQualifiedName(schema, table) + QStringLiteral(" AS tab"),
        QStringLiteral("USING (VALUES"),
        QStringLiteral("\t(") + values.join(u',') + u')',
        QStringLiteral(") AS src (") + quoted.join(u',') + u')',
        QStringLiteral("ON tab.") + key + QStringLiteral(" = src.") + key,
    };
    // When the key is the only column there is nothing to set, and an empty SET list would be a
    // syntax error. The clause is then left out and a matching row stays as it is.
    if (!updates.isEmpty())
        lines << QStringLiteral("WHEN MATCHED THEN") << QStringLiteral("\tUPDATE SET ") + updates.join(u',');
    lines << QStringLiteral("WHEN NOT MATCHED THEN") << QStringLiteral("\tINSERT (") + quoted.join(u',') + u')'
          << QStringLiteral("\tVALUES (") + fromSource.join(u',') + u')';
    return lines.join(QStringLiteral("\r\n"));
}

QString TDB2DBHelper::GetUpsertValue(const QString& value, const QString& columnType, TFieldType fieldType) const
{
    // A leading colon marks a parameter: ":p1" for a DATE column becomes "CAST(:p1 AS DATE)".
    if (!value.startsWith(u':'))
        return value;
    return QStringLiteral("CAST(") + value + QStringLiteral(" AS ") + UpsertCastType(columnType, fieldType) + u')';
}

QString TDB2DBHelper::UpsertCastType(const QString& columnType, TFieldType fieldType)
{
    static const QString Character = QStringLiteral("VARCHAR(32672)");
    static const QString Graphic = QStringLiteral("VARGRAPHIC(16336)");
    static const QString Bytes = QStringLiteral("VARCHAR(32672) FOR BIT DATA");
    // Collapsed blanks and upper case let the comparisons below match a text such as "varchar(10)
    // for bit data".
    const QString type = columnType.simplified().toUpper();
    if (type.isEmpty()) {
        switch (fieldType) {
        case ftSmallint:
        case ftShortint: return QStringLiteral("SMALLINT");
        case ftInteger:
        // An unsigned 16-bit value reaches 65535, beyond the 32767 at which SMALLINT ends.
        case ftWord:
        case ftAutoInc: return QStringLiteral("INTEGER");
        case ftLargeint: return QStringLiteral("BIGINT");
        case ftFloat:
        case ftCurrency: return QStringLiteral("DOUBLE");
        // DECFLOAT(34) needs no fixed scale, which the field type alone could not tell.
        case ftBCD:
        case ftFMTBcd: return QStringLiteral("DECFLOAT(34)");
        case ftBoolean: return QStringLiteral("BOOLEAN");
        case ftDate: return QStringLiteral("DATE");
        case ftTime: return QStringLiteral("TIME");
        case ftDateTime:
        case ftTimeStamp: return QStringLiteral("TIMESTAMP");
        case ftMemo:
        case ftWideMemo:
        case ftFmtMemo:
        case ftOraClob: return QStringLiteral("CLOB");
        case ftBytes:
        case ftVarBytes: return Bytes;
        default: return IsBinaryFieldType(fieldType) ? QStringLiteral("BLOB") : Character;
        }
    }
    // This test must come before the one on the base name, which would see only VARCHAR in
    // "VARCHAR(10) FOR BIT DATA" and cast bytes as characters.
    if (type.contains(QStringLiteral("FOR BIT DATA")))
        return Bytes;
    // The length is cut off for the lookup only: "VARCHAR(20)" is looked up as "VARCHAR", while
    // "DECIMAL(10,2)" matches no list and is returned whole, precision included.
    const QString base = type.section(u'(', 0, 0).trimmed();
    // LONG VARCHAR and LONG VARGRAPHIC are as wide as they come: their own.
    static const QStringList CharacterTypes = {"CHAR", "CHARACTER", "VARCHAR", "CHARACTER VARYING", "CHAR VARYING"};
    static const QStringList GraphicTypes = {"GRAPHIC", "VARGRAPHIC", "NCHAR", "NVARCHAR"};
    if (CharacterTypes.contains(base))
        return Character;
    if (GraphicTypes.contains(base))
        return Graphic;
    if (base == u"BINARY" || base == u"VARBINARY")
        return Bytes;
    if (base == u"XML")
        return QStringLiteral("CLOB");
    // Large objects, numbers, dates and times: the column's own type.
    return type;
}

QString TDB2DBHelper::GetStringToDateFunction(TFieldType) const
{
    return QStringLiteral("TIMESTAMP_FORMAT");
}

QString TDB2DBHelper::GetTestQuery() const
{
    // The VALUES row stands in for a table, so the test depends on no table.
    return QStringLiteral("select current time from (values 1) as test");
}

QString TDB2DBHelper::GetFirstRowsSql(const QString& sql, int rowCount) const
{
    // The clause is simply appended, so the SQL must not end in a semicolon or already carry a row
    // limit.
    return sql + QStringLiteral(" fetch first ") + QString::number(rowCount) + QStringLiteral(" rows only");
}

bool TDB2DBHelper::SupportsQueryRecCount(TUniConnection& connection, const QString&) const
{
    TDB2RecordCounter counter;
    counter.SetConnection(&connection);
    return !counter.IsVersion6();
}
