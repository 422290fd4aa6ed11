#include "platform/cli/DB2UniProvider.h"

#include "platform/Exception.h"
#include "platform/cli/ConnectionString.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/UniConnection.h"

#include <QFileInfo>

namespace {

// The TCP/IP address of the server: the CLI driver takes HOSTNAME and PORT
// only together with PROTOCOL=TCPIP and DATABASE, and without a port it
// would quietly use another way to the database.
void AddTcpIp(TConnectionString& text, const QString& database, const TUniConnection& connection)
{
    const QString host = connection.Server().trimmed();
    if (connection.Port() <= 0)
        throw Exception(QStringLiteral("Please enter the port of the DB2 server %1.").arg(host));
    text.Add(QStringLiteral("DATABASE"), database);
    text.Add(QStringLiteral("HOSTNAME"), host);
    text.Add(QStringLiteral("PORT"), QString::number(connection.Port()));
    text.Add(QStringLiteral("PROTOCOL"), QStringLiteral("TCPIP"));
}

// The CLI's own keyword; other drivers pass over a keyword they do not know.
void AddKeepAlive(const TUniConnection& connection, TConnectionString& text)
{
    if (connection.KeepAliveTimeout() > 0)
        text.Add(QStringLiteral("KeepAliveTimeout"), QString::number(connection.KeepAliveTimeout()));
}

// Whether an ODBC driver (a name of odbcinst.ini or a library path) is
// IBM's CLI driver, whose library is libdb2.so or libdb2o.so (with or
// without a version): only it knows the CLI's own keywords.
bool IsIbmCliDriver(const QString& driver)
{
    const QString library = QFileInfo(odbc::DriverLibrary(driver)).fileName();
    return library.startsWith(u"libdb2.") || library.startsWith(u"libdb2o.");
}

// Editing a query's result needs its columns' base table, schema and column
// names (SQL_DESC_BASE_TABLE_NAME, SQL_DESC_SCHEMA_NAME,
// SQL_DESC_BASE_COLUMN_NAME). IBM's CLI describes them only at
// DescribeOutputLevel 3; its default level 2 leaves them empty.
void AddDescribeOutputLevel(const QString& driver, TConnectionString& text)
{
    if (IsIbmCliDriver(driver))
        text.Add(QStringLiteral("DescribeOutputLevel"), QStringLiteral("3"));
}

} // namespace

QString TDB2UniProvider::MakeConnectionString(const TUniConnection& connection, bool viaDataSource) const
{
    TConnectionString text;
    const QString database = connection.Database().trimmed();
    if (viaDataSource) {
        text.Add(QStringLiteral("DSN"), database);
        text.Add(QStringLiteral("UID"), connection.Username());
        text.Add(QStringLiteral("PWD"), connection.Password());
        // A host of its own (an SSH tunnel's local end) replaces the data
        // source's address as a whole; the database stays the catalogued one.
        if (!connection.Server().trimmed().isEmpty()) {
            const QString catalogued = odbc::DataSourceValue(database, "Database");
            AddTcpIp(text, catalogued.isEmpty() ? database : catalogued, connection);
        }
        AddKeepAlive(connection, text);
        AddDescribeOutputLevel(odbc::DataSourceValue(database, "Driver"), text);
        return text.Text();
    }
    const QString driver =
        connection.Driver().isEmpty() ? QString::fromLatin1(kDefaultDriverName) : connection.Driver();
    text.Add(QStringLiteral("DRIVER"), driver);
    // Without a host the database is one of the client's own directory.
    if (connection.Server().trimmed().isEmpty())
        text.Add(QStringLiteral("DATABASE"), database);
    else
        AddTcpIp(text, database, connection);
    text.Add(QStringLiteral("UID"), connection.Username());
    text.Add(QStringLiteral("PWD"), connection.Password());
    AddKeepAlive(connection, text);
    AddDescribeOutputLevel(driver, text);
    return text.Text();
}

QStringList TDB2UniProvider::MetaDataKinds() const
{
    return {QStringLiteral("Tables"), QStringLiteral("Columns"), QStringLiteral("Indexes"),
            QStringLiteral("IndexColumns")};
}

namespace {

// The restrictions of one kind become "and column = ?" conditions.
class TConditions {
public:
    TConditions(const QList<QPair<QString, QString>>& restrictions, TUniProvider::TMetaDataSql& sql)
        : m_restrictions(restrictions), m_sql(sql)
    {
    }

    void Equal(const char* restriction, const char* column)
    {
        for (const auto& [name, value] : m_restrictions) {
            if (name.compare(QLatin1String(restriction), Qt::CaseInsensitive) != 0 || value.isEmpty())
                continue;
            m_text += QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(" = ?");
            m_sql.Values.append(value);
        }
    }

    // TABLE_TYPE: "TABLE", "VIEW", ... (several joined by ",") to DB2's type codes.
    void TableTypes(const char* column)
    {
        for (const auto& [name, value] : m_restrictions) {
            if (name.compare(u"TABLE_TYPE", Qt::CaseInsensitive) != 0 || value.trimmed().isEmpty())
                continue;
            QStringList markers;
            for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
                const QString type = part.trimmed().toUpper();
                const QString code = type == u"TABLE"                      ? QStringLiteral("T")
                                     : type == u"VIEW"                     ? QStringLiteral("V")
                                     : type == u"ALIAS"                    ? QStringLiteral("A")
                                     : type == u"MATERIALIZED QUERY TABLE" ? QStringLiteral("S")
                                     : type == u"GLOBAL TEMPORARY TABLE"   ? QStringLiteral("G")
                                     : type == u"NICKNAME"                 ? QStringLiteral("N")
                                                                           : QString();
                if (code.isEmpty())
                    continue;
                markers.append(QStringLiteral("?"));
                m_sql.Values.append(code);
            }
            m_text += markers.isEmpty() ? QStringLiteral(" and 1 = 0")
                                        : QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(" in (") +
                                              markers.join(u',') + u')';
        }
    }

    // The restrictions of both index kinds, over SYSCAT.INDEXES as "i".
    void Index()
    {
        Equal("TABLE_SCHEMA", "i.tabschema");
        Equal("TABLE_NAME", "i.tabname");
        Equal("INDEX_NAME", "i.indname");
    }

    QString Text() const { return m_text; }

private:
    const QList<QPair<QString, QString>>& m_restrictions;
    TUniProvider::TMetaDataSql& m_sql;
    QString m_text;
};

const char* const kCatalog = "cast(? as varchar(128)) as \"TABLE_CATALOG\"";
const char* const kIndexColumns = ", i.tabschema as \"TABLE_SCHEMA\", i.tabname as \"TABLE_NAME\","
                                  " i.indschema as \"INDEX_SCHEMA\", i.indname as \"INDEX_NAME\"";

} // namespace

TUniProvider::TMetaDataSql TDB2UniProvider::MakeMetaDataSql(const QString& kind,
                                                            const QList<QPair<QString, QString>>& restrictions,
                                                            const TUniConnection& connection) const
{
    TMetaDataSql sql;
    sql.Values.append(connection.Database().trimmed()); // TABLE_CATALOG of every kind
    TConditions where(restrictions, sql);
    if (kind.compare(u"Tables", Qt::CaseInsensitive) == 0) {
        where.Equal("TABLE_SCHEMA", "t.tabschema");
        where.Equal("TABLE_NAME", "t.tabname");
        where.TableTypes("t.type");
        sql.Sql = QStringLiteral("select ") + QLatin1String(kCatalog) +
                  QStringLiteral(", t.tabschema as \"TABLE_SCHEMA\", t.tabname as \"TABLE_NAME\","
                                 " cast(case t.type when 'T' then 'TABLE' when 'V' then 'VIEW' when 'A' then 'ALIAS'"
                                 " when 'S' then 'MATERIALIZED QUERY TABLE' when 'G' then 'GLOBAL TEMPORARY TABLE'"
                                 " when 'N' then 'NICKNAME' else t.type end as varchar(32)) as \"TABLE_TYPE\","
                                 " t.remarks as \"REMARKS\""
                                 " from syscat.tables t where 1 = 1") +
                  where.Text() + QStringLiteral(" order by t.tabschema, t.tabname");
    } else if (kind.compare(u"Columns", Qt::CaseInsensitive) == 0) {
        where.Equal("TABLE_SCHEMA", "c.tabschema");
        where.Equal("TABLE_NAME", "c.tabname");
        where.Equal("COLUMN_NAME", "c.colname");
        sql.Sql = QStringLiteral("select ") + QLatin1String(kCatalog) +
                  QStringLiteral(", c.tabschema as \"TABLE_SCHEMA\", c.tabname as \"TABLE_NAME\","
                                 " c.colname as \"COLUMN_NAME\", c.colno + 1 as \"POSITION\","
                                 // FOR BIT DATA: character types of code page 0, bytes.
                                 " cast(case when c.codepage = 0 and c.typename = 'CHARACTER' then 'BINARY'"
                                 " when c.codepage = 0 and c.typename = 'VARCHAR' then 'VARBINARY'"
                                 " else c.typename end as varchar(128)) as \"DATA_TYPE\","
                                 " c.length as \"DATA_LENGTH\","
                                 // DECFLOAT's LENGTH is its size in bytes.
                                 " case when c.typename in ('DECIMAL', 'NUMERIC') then c.length"
                                 " when c.typename = 'DECFLOAT' then case c.length when 8 then 16 else 34 end end"
                                 " as \"DATA_PRECISION\","
                                 " case when c.typename in ('DECIMAL', 'NUMERIC') then c.scale end as \"DATA_SCALE\","
                                 " case c.nulls when 'N' then 0 else 1 end as \"NULLABLE\","
                                 " c.\"DEFAULT\" as \"DEFAULT_VALUE\""
                                 " from syscat.columns c where 1 = 1") +
                  where.Text() + QStringLiteral(" order by c.tabschema, c.tabname, c.colno");
    } else if (kind.compare(u"Indexes", Qt::CaseInsensitive) == 0) {
        where.Index();
        sql.Sql = QStringLiteral("select ") + QLatin1String(kCatalog) + QLatin1String(kIndexColumns) +
                  QStringLiteral(", case when i.uniquerule in ('P', 'U') then 1 else 0 end as \"UNIQUE\""
                                 " from syscat.indexes i where 1 = 1") +
                  where.Text() + QStringLiteral(" order by i.tabschema, i.tabname, i.indname");
    } else if (kind.compare(u"IndexColumns", Qt::CaseInsensitive) == 0) {
        where.Index();
        sql.Sql =
            QStringLiteral("select ") + QLatin1String(kCatalog) + QLatin1String(kIndexColumns) +
            QStringLiteral(", u.colname as \"COLUMN_NAME\", u.colseq as \"COLUMN_POSITION\","
                           " cast(case u.colorder when 'D' then 'DESC' else 'ASC' end as varchar(4)) as \"SORT_ORDER\""
                           " from syscat.indexes i join syscat.indexcoluse u"
                           " on u.indschema = i.indschema and u.indname = i.indname"
                           // INCLUDE columns (COLORDER 'I') are carried, not keys.
                           " where u.colorder <> 'I'") +
            where.Text() + QStringLiteral(" order by i.tabschema, i.tabname, i.indname, u.colseq");
    } else {
        throw Exception(QStringLiteral("Unknown metadata kind: ") + kind);
    }
    return sql;
}
