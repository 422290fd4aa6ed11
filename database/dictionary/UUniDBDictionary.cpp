/*
 * Answers catalog questions through the access layer's metadata on the dictionary's connection,
 * which SetConnection must have stored first. GetTables and GetViews differ only in the type they
 * pass to GetTablesOfType, which does the reading.
 */
#include "database/dictionary/UUniDBDictionary.h"

#include "database/dialect/UDBUtil.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniMetaData.h"
#include "platform/cli/UniQuery.h"

QString TUniDBDictionary::GetConnectionText() const
{
    return MakeConnectionText(CheckedConnection());
}

std::unique_ptr<TUniQuery> TUniDBDictionary::NewQuery() const
{
    // The query points at the dictionary's connection, so it must not outlive that connection.
    return std::make_unique<TUniQuery>(&CheckedConnection());
}

TStringList TUniDBDictionary::GetTables(const QString& schema)
{
    return GetTablesOfType(schema, QStringLiteral("TABLE"));
}

TStringList TUniDBDictionary::GetViews(const QString& schema)
{
    return GetTablesOfType(schema, QStringLiteral("VIEW"));
}

TStringList TUniDBDictionary::GetTablesOfType(const QString& schema, const QString& type)
{
    // No schema is named "": the restriction would be dropped as empty and
    // list every schema's tables, shown without their schemas.
    if (schema.isEmpty() && HasSchemas())
        return TStringList();
    TUniMetaData meta(&CheckedConnection());
    meta.SetMetaDataKind(QStringLiteral("Tables"));
    meta.SetRestriction(QStringLiteral("TABLE_CATALOG"), CheckedConnection().Database());
    // An empty schema gets this far only for a kind without schemas, where no schema restriction
    // is wanted.
    meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), QuoteName(schema));
    meta.SetRestriction(QStringLiteral("TABLE_TYPE"), type);
    // The restrictions select what is read, so they are set before opening.
    meta.Open();
    TStringList names;
    for (; !meta.Eof(); meta.Next())
        names.Add(meta.FieldByName(QStringLiteral("TABLE_NAME")).AsString());
    return names;
}
