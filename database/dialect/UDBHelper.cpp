/*
 * Supplies the answers a database dialect inherits unless it overrides them, and makes the dialect
 * object of a kind by its class name. The name builders at the end call the virtual QuoteName, so
 * a dialect that overrides it changes qualified names and name lists too.
 */
#include "database/dialect/UDBHelper.h"

#include "core/rtti/URttiUtil.h"
#include "database/dialect/UDBUtil.h"
#include "platform/Exception.h"

QString TDBHelper::QuoteName(const QString& name) const
{
    return name;
}

QString TDBHelper::EscapeQuotes(const QString& text) const
{
    QString escaped = text;
    // Only doubles the quotes, O'Brien to O''Brien; the enclosing quotes are left to the caller.
    escaped.replace(u'\'', QStringLiteral("''"));
    return escaped;
}

bool TDBHelper::UseTransaction() const
{
    return true;
}

int TDBHelper::GetCommitInterval() const
{
    return 1000;
}

QString TDBHelper::GetParamMarker(const QString& paramName, const QString&) const
{
    return u':' + paramName;
}

QString TDBHelper::GetLobParamMarker(const QString& paramName, const QString&) const
{
    return u':' + paramName;
}

QString TDBHelper::GetStringToDateLocale() const
{
    return QString();
}

QString TDBHelper::GetUpsertValue(const QString& value, const QString&, TFieldType) const
{
    return value;
}

QString TDBHelper::GetStringToDateFunction(TFieldType) const
{
    // Raising here names the dialect class at fault, where an empty function name would only
    // surface later as broken SQL.
    if (NeedsDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() +
                        QStringLiteral(" Should implement GetStringToDateFunction"));
    return QString();
}

QString TDBHelper::GetTestQuery() const
{
    return QString();
}

QString TDBHelper::GetFirstRowsSql(const QString& sql, int) const
{
    return sql;
}

QString TDBHelper::GetBlobTypeName() const
{
    return QStringLiteral("BLOB");
}

QString TDBHelper::GetClobTypeName() const
{
    return QStringLiteral("CLOB");
}

bool TDBHelper::SupportsQueryRecCount(TUniConnection&, const QString&) const
{
    return true;
}

QString TDBHelper::GetQualifiedName(const QString& schema, const QString& table) const
{
    // Names as the catalog holds them: " T1" and "T1" are two tables.
    const QString name = QuoteName(table);
    // With the base QuoteName, schema "S" and table "T1" give S.T1, and an empty schema gives T1
    // without a leading dot.
    return schema.isEmpty() ? name : QuoteName(schema) + u'.' + name;
}

QString TDBHelper::GetQuotedNameList(const QStringList& names) const
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted.append(QuoteName(name));
    // The order of the names is kept, and an empty list gives an empty text.
    return quoted.join(u',');
}

std::unique_ptr<TDBHelper> NewKindDBHelper(const QString& kindOrProvider)
{
    return TRttiUtil::CreateObjectAs<TDBHelper>(GetKindClassName(kindOrProvider, QStringLiteral("DBHelper")));
}
