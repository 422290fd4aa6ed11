#pragma once

#include "database/dialect/UDBHelper.h"

// The DB2 dialect: names as delimited identifiers, MERGE for the upsert,
// "fetch first N rows only", TIMESTAMP_FORMAT for date texts.
// The catalog queries of the metadata kinds are in platform/cli/DB2UniProvider.cpp.
class TDB2DBHelper : public TDBHelper {
    LVX_CLASS(TDB2DBHelper)
public:
    // The name, as the catalog keeps it, enclosed in double quotes with its
    // inner double quotes doubled: no name can end the identifier and add
    // SQL of its own, and a name that itself begins and ends with a quote
    // is still that name.
    QString QuoteName(const QString& name) const override;
    // MERGE INTO schema.table AS tab USING (VALUES (values)) AS src (columns)
    // ON tab.key = src.key, updating every column but the key when matched
    // and inserting them all when not; lines joined by CR LF, no terminator.
    QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyColumn,
                         const QStringList& columns, const QStringList& values) const override;
    // DB2 types a parameter marker of the MERGE's VALUES row only by a CAST
    // (UpsertCastType); any other value (a TIMESTAMP_FORMAT call) is typed
    // already and stays as it is.
    QString GetUpsertValue(const QString& value, const QString& columnType, TFieldType fieldType) const override;
    // The type a marker is cast to, never one that could change the value:
    // character values the widest character type (VARCHAR(32672),
    // VARGRAPHIC(16336), VARCHAR(32672) FOR BIT DATA for bytes), large
    // objects their LOB type, numbers, dates and times the column's own type
    // (the conversion an INSERT applies anyway), so a value too long for its
    // column is refused by the row's insert or update, not cut by the cast.
    // Without a type text the field type decides.
    static QString UpsertCastType(const QString& columnType, TFieldType fieldType);
    bool NeedsDateFunction() const override { return true; }
    QString GetStringToDateFunction(TFieldType fieldType) const override;
    // The values are prepared with English month and AM/PM names, so the
    // server's own locale must not decide how they read.
    QString GetStringToDateLocale() const override { return QStringLiteral("en_US"); }
    QString GetTestQuery() const override;
    QString GetFirstRowsSql(const QString& sql, int rowCount) const override;
    // False on a server of version 6 (the SQL text is not looked at); true
    // when the version cannot be read.
    bool SupportsQueryRecCount(TUniConnection& connection, const QString& sql) const override;
};
