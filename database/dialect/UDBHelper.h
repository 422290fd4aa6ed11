#pragma once

#include "core/rtti/UObject.h"
#include "platform/cli/FieldType.h"

#include <QString>
#include <QStringList>

#include <memory>

class TUniConnection;

// The SQL dialect of a database kind: how names are quoted and qualified,
// parameter markers, the upsert statement, the first-N-rows form, the
// text-to-date function, the connection test query and the commit rhythm
// of writers. Made by name per kind (TDBObjectFactory::CreateDBHelper,
// "UDB2DBHelper.TDB2DBHelper" for DB2); every user owns its own.
//
// The dialect operations at a glance (base answer / DB2's in TDB2DBHelper):
//   QuoteName               name unchanged / a delimited identifier
//   EscapeQuotes            every ' doubled
//   UseTransaction          true
//   GetCommitInterval       1000
//   GetUpsertSql            abstract / MERGE INTO ... USING (VALUES ...)
//   GetParamMarker,
//   GetLobParamMarker       ":" + parameter name
//   GetUpsertValue          the value / a marker in a CAST to its type
//   NeedsDateFunction       abstract / true
//   GetStringToDateFunction see below / "TIMESTAMP_FORMAT"
//   GetStringToDateLocale   empty / "en_US"
//   GetTestQuery            empty / "select current time from (values 1) as test"
//   GetFirstRowsSql         the SQL unchanged / + " fetch first N rows only"
//   GetBlobTypeName,
//   GetClobTypeName         "BLOB", "CLOB"
//   SupportsQueryRecCount   true / false on a DB2 server of version 6
class TDBHelper : public TObject {
    LVX_CLASS(TDBHelper)
public:
    virtual QString QuoteName(const QString& name) const;
    virtual QString EscapeQuotes(const QString& text) const;
    virtual bool UseTransaction() const;
    // Rows a writer commits at a time.
    virtual int GetCommitInterval() const;
    // The statement that updates the row of `keyColumn`'s value or inserts
    // it. `columns` and `values` (value texts, usually parameter markers)
    // pair up in order; lists of different lengths raise.
    virtual QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyColumn,
                                 const QStringList& columns, const QStringList& values) const = 0;
    // The marker of a parameter; `columnType` is the column's type text,
    // possibly empty.
    virtual QString GetParamMarker(const QString& paramName, const QString& columnType) const;
    virtual QString GetLobParamMarker(const QString& paramName, const QString& columnType) const;
    // A value of the upsert's source row as the dialect needs it; the base
    // leaves it as it is. `columnType` is the column's type text, possibly
    // empty, `fieldType` its field type.
    virtual QString GetUpsertValue(const QString& value, const QString& columnType, TFieldType fieldType) const;
    virtual bool NeedsDateFunction() const = 0;
    // The function that reads a date text with a format. A dialect that
    // needs one and names none raises "Class: <name> Should implement
    // GetStringToDateFunction"; one that needs none answers an empty text.
    virtual QString GetStringToDateFunction(TFieldType fieldType) const;
    // The locale the date function reads month, day and AM/PM names in,
    // passed as its third argument; empty: none is passed.
    virtual QString GetStringToDateLocale() const;
    // A statement that succeeds on a usable connection; empty: none.
    virtual QString GetTestQuery() const;
    virtual QString GetFirstRowsSql(const QString& sql, int rowCount) const;
    virtual QString GetBlobTypeName() const;
    virtual QString GetClobTypeName() const;
    // Whether queries may count their rows with a count query.
    virtual bool SupportsQueryRecCount(TUniConnection& connection, const QString& sql) const;

    // QuoteName of the table, after QuoteName of the schema and "." when the
    // schema is not empty. Neither name is trimmed.
    QString GetQualifiedName(const QString& schema, const QString& table) const;
    // Each name through QuoteName, joined by "," without blanks.
    QString GetQuotedNameList(const QStringList& names) const;
};

// The dialect of a kind or provider name, "U<kind>DBHelper.T<kind>DBHelper"
// made by name. TDBObjectFactory::CreateDBHelper gives the same; this one
// serves the dictionary, the readers and writers and the statement
// generation, which the object factory itself is made of.
std::unique_ptr<TDBHelper> NewKindDBHelper(const QString& kindOrProvider);
