#pragma once

#include "platform/cli/UniProvider.h"

// The DB2 provider. Connections: through the ODBC data source that the
// database names (as DB2 databases are catalogued for unixODBC), with UID
// and PWD; when a server is given (an SSH tunnel's local end), the whole
// TCP/IP address too: DATABASE (the data source's "Database" in odbc.ini,
// else its name), HOSTNAME, PORT and PROTOCOL=TCPIP, which the CLI driver
// only takes together. Otherwise DSN-less with DRIVER (the connection's
// Driver, else kDefaultDriverName), DATABASE, HOSTNAME, PORT,
// PROTOCOL=TCPIP, UID and PWD, or without a server only DATABASE (one the
// client has catalogued itself), UID and PWD. A host without a port is
// refused. When the driver is IBM's CLI driver (its library, by name or as
// odbcinst.ini registers it, is libdb2.so or libdb2o.so), also
// DescribeOutputLevel=3, so results describe their base table, schema and
// column names; other drivers get no CLI keyword of it.
// Metadata: read from the DB2 catalog views SYSCAT.TABLES, SYSCAT.COLUMNS,
// SYSCAT.INDEXES and SYSCAT.INDEXCOLUSE, so type names are DB2's; FOR BIT
// DATA columns (CODEPAGE 0) read as BINARY and VARBINARY, DECFLOAT has
// the precision 16 or 34, and index columns are key columns only.
// The DB2 dialect and the dictionary's catalog queries are in database/db2/.
class TDB2UniProvider : public TUniProvider {
    LVX_CLASS(TDB2UniProvider)
public:
    static constexpr const char* kProviderName = "DB2";
    // The odbcinst.ini section under which IBM's instructions for unixODBC
    // register the CLI driver (Driver = <instance>/lib/libdb2o.so).
    static constexpr const char* kDefaultDriverName = "DB2";

    QString GetProviderName() const override { return QString::fromLatin1(kProviderName); }
    QString MakeConnectionString(const TUniConnection& connection, bool viaDataSource) const override;
    TMetaDataSql MakeMetaDataSql(const QString& kind, const QList<QPair<QString, QString>>& restrictions,
                                 const TUniConnection& connection) const override;
    QStringList MetaDataKinds() const override;
};
