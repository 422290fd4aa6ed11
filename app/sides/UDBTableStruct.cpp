/*
 * Reads the structure of a table or query through one database side. FillStruct takes the column
 * types from the catalog, then builds a query that returns no rows and passes it to
 * FetchFieldNamesAndTypes, which opens it and copies its columns. A side must be set first, or
 * CheckedDBObject throws.
 */
#include "app/sides/UDBTableStruct.h"

#include "core/log/ULog.h"
#include "core/ui/UBackgroundReads.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniField.h"
#include "platform/cli/UniQuery.h"

std::unique_ptr<TDBTableStruct> TDBTableStruct::ForSide(TDBObjectFactory* dbObject)
{
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetDBObject(dbObject);
    return tableStruct;
}

void TDBTableStruct::SetDBObject(TDBObjectFactory* dbObject)
{
    m_dbObject = dbObject;
    // A null side unbinds the structure but leaves its database type as it was.
    if (dbObject)
        SetDBType(dbObject->GetDBType());
}

TDBObjectFactory& TDBTableStruct::CheckedDBObject() const
{
    if (!m_dbObject)
        throw Exception(QStringLiteral("TDBTableStruct: no database side."));
    return *m_dbObject;
}

void TDBTableStruct::FillStruct()
{
    TLogger* log = TLog::GetGlobalLogger();
    TDBDictionary& dictionary = *CheckedDBObject().GetDictionary();
    log->LogInfo(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + DBType());
    // Stored before the probe runs, so if opening the probe throws, these types stay while the
    // field lists are empty.
    TBackgroundReads::Run([&] { FieldDBTypes = dictionary.GetDBFieldTypes(SchemaName, TableName); });
    log->LogInfo(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + SchemaName + u'.' + TableName);
    const QString sql = dictionary.GetSelectAllSql(SchemaName, TableName) + QStringLiteral(" where 1=0");
    FetchFieldNamesAndTypes(sql);
    log->LogInfo(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

void TDBTableStruct::FetchFieldNamesAndTypes(const QString& sql)
{
    // Cleared first, so a query that fails to open leaves no fields of an earlier one.
    SetFields({});
    TUniQuery query(&CheckedDBObject().GetConnection());
    query.SetQueryRecCount(false);
    query.SetFetchRows(1);
    query.SetSQL(sql);
    TBackgroundReads::Run([&] { query.Open(); });
    SetFields(FieldsOf(query));
}

TDBTableStruct::TResultFields TDBTableStruct::FieldsOf(TUniDataSet& result)
{
    TResultFields fields;
    for (int i = 0; i < result.FieldCount(); ++i) {
        const TUniField& field = result.Fields(i);
        fields.Names.Add(field.FieldName());
        // Keyed by name: if two columns share one, the later type replaces the earlier.
        fields.Types.insert(field.FieldName(), field.DataType());
    }
    return fields;
}

void TDBTableStruct::SetFields(const TResultFields& fields)
{
    // Cleared and added to, so the lists keep finding names exactly.
    SetFieldNames(fields.Names);
    AllFieldNames.Clear();
    AllFieldNames.AddStrings(fields.Names);
    FieldTypes = fields.Types;
}
