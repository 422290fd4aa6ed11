/*
 * Describes tables of a connected database: their column names, types, nullability, defaults and
 * indexes, and the basic select statements over them. SetConnection comes first, as it stores the
 * connection and makes the helper for its provider; without them the checked accessors throw.
 * Catalog lookups pass the schema and table through QuoteName into restrictions, then fold the
 * rows into lists keyed by column or index name. Field names are the exception: they come from
 * running an empty query on the table itself.
 */
#include "database/dictionary/UDBDictionary.h"

#include "core/log/ULog.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBHelper.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniMetaData.h"
#include "platform/cli/UniQuery.h"

#include <exception>

namespace {

bool IsOneOf(const QString& text, std::initializer_list<const char16_t*> names)
{
    // Compares with case, so callers pass text already in lower case.
    for (const char16_t* name : names) {
        if (text == QStringView(name))
            return true;
    }
    return false;
}

// Opens the catalog kind restricted to one table.
void OpenTableMetaData(TUniMetaData& meta, const QString& kind, const QString& schema, const QString& table)
{
    // The kind and both restrictions decide what is fetched, so they are set before Open.
    meta.SetMetaDataKind(kind);
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), schema);
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
}

QString Text(TUniDataSet& data, const char* field)
{
    return data.FieldByName(QLatin1String(field)).AsString();
}

} // namespace

TDBDictionary::TDBDictionary() = default;

TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(TUniConnection* connection)
{
    m_connection = connection;
    // The helper depends on the provider and is replaced with each connection; without a
    // connection it is requested for an empty kind.
    m_dbHelper = NewKindDBHelper(connection ? connection->ProviderName() : QString());
}

TDBHelper& TDBDictionary::DBHelper() const
{
    if (!m_dbHelper)
        throw Exception(QStringLiteral("TDBDictionary: no connection is set"));
    return *m_dbHelper;
}

TUniConnection& TDBDictionary::CheckedConnection() const
{
    if (!m_connection)
        throw Exception(QStringLiteral("TDBDictionary: no connection is set"));
    return *m_connection;
}

QString TDBDictionary::QuoteName(const QString& name) const
{
    // Names pass unchanged here, yet the catalog lookups still go through this method, so a change
    // to it reaches all their restrictions.
    return name;
}

QString TDBDictionary::GetProviderName() const
{
    return CheckedConnection().ProviderName();
}

bool TDBDictionary::HasSchemas() const
{
    // Lists the providers without schemas, so an unlisted one, such as "DB2", counts as having
    // them.
    const QString provider = GetProviderName().toLower();
    return provider != u"access" && provider != u"sqlite" && provider != u"dbf";
}

QString TDBDictionary::GetDatabase() const
{
    return CheckedConnection().Database();
}

QString TDBDictionary::GetQualifiedName(const QString& schema, const QString& table) const
{
    return DBHelper().GetQualifiedName(schema, table);
}

QString TDBDictionary::GetSelectAllSql(const QString& schema, const QString& table) const
{
    return QStringLiteral("select * from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetSelectCountSql(const QString& schema, const QString& table) const
{
    return QStringLiteral("select count(1) from ") + GetQualifiedName(schema, table);
}

bool TDBDictionary::SupportsQueryRecCount(const QString& sql) const
{
    return DBHelper().SupportsQueryRecCount(CheckedConnection(), sql);
}

TStringList TDBDictionary::GetFieldNames(const QString& schema, const QString& table)
{
    // The condition is never true, so the server describes the columns without returning rows. The
    // text is built outside the try: a missing connection still throws here, whereas a failing
    // query ends in an empty list.
    const QString sql = GetSelectAllSql(schema, table) + QStringLiteral(" where 1=0");
    TStringList names;
    try {
        TUniQuery query(&CheckedConnection());
        // Only the column descriptions are wanted, so the query runs forward-only, without a row
        // count and with the smallest fetch size.
        query.SetUniDirectional(true);
        query.SetQueryRecCount(false);
        query.SetFetchRows(1);
        query.SetSQL(sql);
        query.Open();
        for (int i = 0; i < query.FieldCount(); ++i)
            names.Add(query.Fields(i).FieldName());
    } catch (const std::exception&) {
        // A table that cannot be read has no names to offer.
    }
    // Reached after a failed query too, so the log shows the statement in either case.
    LogInfo(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    return names;
}

QString TDBDictionary::FieldTypeText(const QString& dataType, const QString& length, const QString& precision,
                                     const QString& scale)
{
    // DECIMAL with precision 10 and scale 2 gives "decimal(10,2)", VARCHAR with length 20 gives
    // "varchar(20)"; a type in neither group, such as INTEGER, is just lower-cased and its length
    // dropped.
    const QString t = dataType.toLower();
    if (IsOneOf(t, {u"decimal", u"numeric"}))
        return t + u'(' + precision + u',' + scale + u')';
    if (IsOneOf(t, {u"varchar", u"nvarchar", u"char", u"nchar", u"vargraphic", u"varbinary"}))
        return t + u'(' + length + u')';
    return t;
}

QString TDBDictionary::TableInfoTypeText(const QString& dataType, const QString& length, const QString& precision,
                                         const QString& scale)
{
    // Differs from FieldTypeText in covering more types: decfloat takes its precision alone, and
    // clob, blob and graphic types keep their length, so BLOB with 1000 gives "blob(1000)".
    const QString t = dataType.toLower();
    if (IsOneOf(t, {u"decimal", u"numeric"}))
        return t + u'(' + precision + u',' + scale + u')';
    if (t == u"decfloat")
        return t + u'(' + precision + u')';
    // A length of -1 is how SQL Server reports an unlimited column, so it becomes "varchar(MAX)".
    if (IsOneOf(t, {u"varchar", u"nvarchar", u"varchar2", u"nvarchar2", u"vargraphic", u"varbinary"}))
        return t + u'(' + (length == u"-1" ? QStringLiteral("MAX") : length) + u')';
    if (IsOneOf(t, {u"char", u"nchar", u"character", u"graphic", u"binary", u"clob", u"blob", u"dbclob"}))
        return t + u'(' + length + u')';
    return t;
}

TStringList TDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table)
{
    LogInfo(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + QuoteName(schema) + u'.' + QuoteName(table));
    // Keyed exactly: the types of ID and id are those of two columns.
    TStringList types;
    types.CaseSensitive = true;
    TUniMetaData meta(&CheckedConnection());
    OpenTableMetaData(meta, QStringLiteral("Columns"), QuoteName(schema), QuoteName(table));
    for (; !meta.Eof(); meta.Next()) {
        types.SetValue(Text(meta, "COLUMN_NAME"),
                       FieldTypeText(Text(meta, "DATA_TYPE"), Text(meta, "DATA_LENGTH"), Text(meta, "DATA_PRECISION"),
                                     Text(meta, "DATA_SCALE")));
    }
    return types;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString& schema, const QString& table)
{
    LogInfo(QStringLiteral("TDBDictionary.GetTableInfo: ") + QuoteName(schema) + u'.' + QuoteName(table));
    // The result carries the names as the caller gave them; only the catalog lookups use the
    // QuoteName forms.
    auto info = std::make_unique<TTableInfo>(schema, table);
    {
        // The block ends this reader's life before LoadIndexes creates its own on the same
        // connection.
        TUniMetaData meta(&CheckedConnection());
        OpenTableMetaData(meta, QStringLiteral("Columns"), QuoteName(schema), QuoteName(table));
        for (; !meta.Eof(); meta.Next()) {
            const QString column = Text(meta, "COLUMN_NAME");
            info->Columns.Add(column);
            info->FieldTypes.SetValue(column,
                                      TableInfoTypeText(Text(meta, "DATA_TYPE"), Text(meta, "DATA_LENGTH"),
                                                        Text(meta, "DATA_PRECISION"), Text(meta, "DATA_SCALE")));
            // The meaning is inverted: NULLABLE "0" is stored as "-1", for true, and any other
            // text, an empty one included, as "0".
            info->NotNulls.SetValue(column,
                                    Text(meta, "NULLABLE") == u"0" ? QStringLiteral("-1") : QStringLiteral("0"));
            info->DefaultValues.SetValue(column, Text(meta, "DEFAULT_VALUE"));
        }
    }
    LoadIndexes(schema, table, *info);
    GetConstraints(schema, table, *info);
    return info;
}

// Expects an info without index entries: columns are appended to what IndexColumns already holds,
// so a second call on the same object would turn "ID" into "ID,ID".
void TDBDictionary::LoadIndexes(const QString& schema, const QString& table, TTableInfo& info)
{
    TUniMetaData meta(&CheckedConnection());
    OpenTableMetaData(meta, QStringLiteral("Indexes"), QuoteName(schema), QuoteName(table));
    for (; !meta.Eof(); meta.Next()) {
        info.IndexTypes.SetValue(Text(meta, "INDEX_NAME"), TextToBool(Text(meta, "UNIQUE"))
                                                               ? QStringLiteral("UNIQUE")
                                                               : QStringLiteral("NON_UNIQUE"));
    }
    // The same reader is used again for another catalog kind, so the first result is closed before
    // the kind changes.
    meta.Close();
    // Quoted as for the indexes: a name the metadata layer would take as
    // delimited (one that begins and ends with a quote) stays itself.
    OpenTableMetaData(meta, QStringLiteral("IndexColumns"), QuoteName(schema), QuoteName(table));
    for (; !meta.Eof(); meta.Next()) {
        const QString index = Text(meta, "INDEX_NAME");
        // Each row carries one column of an index, so the list grows by row: "A" first, then
        // "A,B". The columns keep the order in which the reader delivers them.
        const QString columns = info.IndexColumns.Values(index);
        const QString column = Text(meta, "COLUMN_NAME");
        info.IndexColumns.SetValue(index, columns.isEmpty() ? column : columns + u',' + column);
    }
}

// Adds nothing here; GetTableInfo calls it last, when columns and indexes are already filled in.
void TDBDictionary::GetConstraints(const QString&, const QString&, TTableInfo&) {}

TStringList TDBDictionary::GetUniqueColumns(const QString& schema, const QString& table)
{
    // A temporary holder for LoadIndexes, which spares reading the column catalog.
    TTableInfo info(schema, table);
    LoadIndexes(schema, table, info);
    TStringList columns;
    for (int i = 0; i < info.IndexTypes.Count(); ++i) {
        if (info.IndexTypes.ValueFromIndex(i) != u"UNIQUE")
            continue;
        // A comma marks an index over several columns. Uniqueness of "A,B" together says nothing
        // about A alone, so only an index on a single column, such as "ID", counts.
        const QString indexColumns = info.IndexColumns.Values(info.IndexTypes.Names(i));
        if (!indexColumns.isEmpty() && !indexColumns.contains(u','))
            columns.Add(indexColumns);
    }
    return columns;
}
