/*
 * Answers questions about tables and schemas from DB2's catalog views. Each method that reads the
 * database opens a query of its own from NewQuery, so no result set is shared between calls.
 * GetConstraints and GetSchemas let a failing query reach the caller, while GetDefaultSchema turns
 * it into an empty answer.
 */
#include "database/db2/UDB2DBDictionary.h"

#include "core/log/ULog.h"
#include "database/dialect/UDBHelper.h"
#include "platform/cli/UniQuery.h"

#include <exception>

QString TDB2DBDictionary::QuoteName(const QString& name) const
{
    return DBHelper().QuoteName(name);
}

// The marker :tabschema is in the text only when withSchema is true, so the caller must bind that
// parameter under the same condition.
QString TDB2DBDictionary::ConstraintsSql(bool withSchema)
{
    return QStringLiteral("select COLNAME, KEYSEQ, GENERATED, IDENTITY from syscat.COLUMNS where TABNAME = :tabname") +
           (withSchema ? QStringLiteral(" and TABSCHEMA = :tabschema") : QString()) + QStringLiteral(" order by COLNO");
}

// True for a column GENERATED BY DEFAULT AS IDENTITY, where an insert may supply its own value. An
// identity that is GENERATED ALWAYS has "A" instead of "D" and gives false.
bool TDB2DBDictionary::IsIdentityByDefault(const QString& generated, const QString& identity)
{
    return identity.trimmed() == u"Y" && generated.trimmed() == u"D";
}

void TDB2DBDictionary::GetConstraints(const QString& schema, const QString& table, TTableInfo& info)
{
    LogInfo(QStringLiteral("TDB2DBDictionary.GetConstraints: ") + schema + u'.' + table);
    const bool withSchema = !schema.isEmpty();
    auto query = NewQuery();
    query->SetSQL(ConstraintsSql(withSchema));
    query->ParamByName(QStringLiteral("tabname")).SetAsString(table);
    if (withSchema)
        query->ParamByName(QStringLiteral("tabschema")).SetAsString(schema);
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString column = query->FieldByName(QStringLiteral("COLNAME")).AsString();
        bool isNumber = false;
        // KEYSEQ is the column's position within the primary key. Only a text that parses to a
        // number above 0 marks a key column: "2" gives "-1", while "0" or an empty text gives "0".
        const int keySeq = query->FieldByName(QStringLiteral("KEYSEQ")).AsString().trimmed().toInt(&isNumber);
        info.PrimaryKeys.SetValue(column, isNumber && keySeq > 0 ? QStringLiteral("-1") : QStringLiteral("0"));
        info.Identities.SetValue(column, IsIdentityByDefault(query->FieldByName(QStringLiteral("GENERATED")).AsString(),
                                                             query->FieldByName(QStringLiteral("IDENTITY")).AsString())
                                             ? QStringLiteral("-1")
                                             : QStringLiteral("0"));
    }
}

TStringList TDB2DBDictionary::GetSchemas()
{
    TStringList schemas;
    auto query = NewQuery();
    query->SetSQL(QStringLiteral("select SCHEMANAME from syscat.SCHEMATA"));
    for (query->Open(); !query->Eof(); query->Next())
        schemas.Add(query->Fields(0).AsString());
    return schemas;
}

QString TDB2DBDictionary::GetDefaultSchema()
{
    // A default schema is only an offer, so a failed query must not stop the caller; it ends in
    // the same empty string as a query without rows.
    try {
        auto query = NewQuery();
        query->SetSQL(QStringLiteral("select CURRENT schema from sysibm.sysdummy1"));
        query->Open();
        if (!query->Eof())
            return query->Fields(0).AsString();
    } catch (const std::exception&) {
        // No current schema to offer.
    }
    return QString();
}
