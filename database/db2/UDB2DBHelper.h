#pragma once

#include "database/UDBHelper.h"

// The DB2 dialect: names as delimited identifiers, MERGE for the upsert,
// "fetch first N rows only", TIMESTAMP_FORMAT for date texts.
class TDB2DBHelper : public TDBHelper {
    LVX_CLASS(TDB2DBHelper)
public:
    // A name already written as a delimited identifier ("ORDERS", with
    // every inner quote doubled) stays as it is; any other name is enclosed
    // in double quotes with its inner double quotes doubled, so no name can
    // end the identifier and add SQL of its own.
    QString QuoteName(const QString& name) const override;
    // MERGE INTO schema.table AS tab USING (VALUES (values)) AS merge (columns)
    // ON tab.key = merge.key, updating every column when matched and
    // inserting them when not; lines joined by CR LF, no terminator.
    QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyColumn,
                         const QStringList& columns, const QStringList& values) const override;
    bool NeedsDateFunction() const override { return true; }
    QString GetStringToDateFunction(TFieldType fieldType) const override;
    QString GetTestQuery() const override;
    QString GetFirstRowsSql(const QString& sql, int rowCount) const override;
    // False on a server of version 6 (the SQL text is not looked at); true
    // when the version cannot be read.
    bool SupportsQueryRecCount(TUniConnection& connection, const QString& sql) const override;

    // Whether the text is one delimited identifier: in double quotes, every
    // double quote inside doubled.
    static bool IsDelimitedIdentifier(const QString& name);
};
