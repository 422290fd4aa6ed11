#include "database/dialect/UDBUtil.h"

#include "core/formats/UDateFormatParser.h"
#include "core/log/ULog.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniField.h"
#include "platform/cli/UniQuery.h"

QString NormalizeDBKind(const QString& providerOrDriver)
{
    const QString text = providerOrDriver.toLower();
    if (text.contains(u"postgres"))
        return QStringLiteral("Postgres");
    if (text.contains(u"sql server"))
        return QStringLiteral("MsSql");
    if (text.contains(u"mysql"))
        return QStringLiteral("Mysql");
    if (text.contains(u"sqlite"))
        return QStringLiteral("Sqlite");
    if (text.contains(u"dbf"))
        return QStringLiteral("DBF");
    return providerOrDriver;
}

QString GetDBDisplayName(const QString& kind)
{
    if (kind == u"MsSql")
        return QStringLiteral("SQL Server");
    if (kind == u"Mysql")
        return QStringLiteral("MySQL");
    if (kind == u"Postgres")
        return QStringLiteral("PostgreSQL");
    if (kind == u"Sqlite")
        return QStringLiteral("SQLite");
    return kind;
}

QString ExpandDBKindAbbreviation(const QString& code)
{
    if (code == u"My")
        return QStringLiteral("Mysql");
    if (code == u"Ora")
        return QStringLiteral("Oracle");
    if (code == u"PG")
        return QStringLiteral("Postgres");
    if (code == u"Sql")
        return QStringLiteral("MsSql");
    if (code == u"Mdb")
        return QStringLiteral("Access");
    return code;
}

QString GetKindClassName(const QString& kindOrProvider, const QString& role)
{
    const QString name = NormalizeDBKind(kindOrProvider) + role;
    return u'U' + name + QStringLiteral(".T") + name;
}

std::unique_ptr<TDateFormatParser> NewKindDateFormatParser(const QString& kind)
{
    auto parser =
        TRttiUtil::CreateObjectAs<TDateFormatParser>(GetKindClassName(kind, QStringLiteral("DateFormatParser")));
    parser->Initialize();
    return parser;
}

bool IsBinaryLobFieldType(TFieldType type)
{
    return type == ftVarBytes || type == ftBlob || type == ftGraphic || type == ftOraBlob;
}

bool IsTextLobFieldType(TFieldType type)
{
    return type == ftMemo || type == ftFmtMemo || type == ftOraClob || type == ftWideMemo;
}

bool IsLobFieldType(TFieldType type)
{
    return IsBinaryLobFieldType(type) || IsTextLobFieldType(type);
}

bool IsVarcharWithLength(const QString& columnType)
{
    return columnType.contains(u"varchar") && columnType.contains(u'(') && columnType.contains(u')');
}

QString GetFieldValueText(const TUniField& field)
{
    if (field.IsNull())
        return QString();
    // The layer's field texts are already fixed forms written from the
    // value's own parts (see TUniField); they are taken as they are, never
    // through a local date-time: some days have no local midnight, and
    // 24:00:00 is a time of DB2. Time stamps keep every fraction digit of
    // the column; date-times are cut to the second.
    const QString text = field.AsString();
    return field.DataType() == ftDateTime ? text.left(19) : text;
}

QString MakeParamName(const QString& columnName)
{
    QString name = columnName;
    name.remove(u'\n');
    name.remove(u'\r');
    const qsizetype slash = name.indexOf(u'/');
    if (slash >= 0)
        name.truncate(slash);
    // Blanks, the punctuation of SQL (. - : " \ ? | ` ~ ! @ # $ % ^ & * ( ) [
    // ] < > ') and whatever else the SQL scanner would not take as part of a
    // parameter name (",", ";", "=", a tab) become "_": otherwise the marker
    // would end early and leave the rest of the name as SQL text.
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != u'_')
            c = u'_';
    }
    return (QStringLiteral("p_") + name).left(28) + QStringLiteral("_0");
}

int CountQueryRows(TUniQuery& query, const QString& sql)
{
    // The correlation name is optional on DB2 and required elsewhere.
    const QString countSql = QStringLiteral("select count(1) from (") + sql + QStringLiteral(") a");
    int count = -1;
    try {
        query.SetSQL(countSql);
        query.Open();
        if (!query.Eof())
            count = query.Fields(0).AsInteger();
    } catch (const std::exception& e) {
        count = -1;
        LogDebug(QStringLiteral("count query error: ") + countSql + QStringLiteral("\r\n") + ExceptionMessage(e));
    }
    query.Close();
    return count;
}

QString MakeConnectionText(const TUniConnection& connection)
{
    QString text;
    if (!connection.Username().isEmpty())
        text += connection.Username() + u'@';
    if (!connection.Server().isEmpty())
        text += connection.Server() + u':';
    if (connection.Port() > 0)
        text += QString::number(connection.Port()) + u':';
    if (!connection.Database().isEmpty())
        text += connection.Database();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

void ReopenIfDBF(TUniConnection& connection)
{
    if (connection.ProviderName() != u"DBF")
        return;
    connection.Close();
    connection.Open();
}
