#pragma once

#include "platform/cli/UniProvider.h"

// The DB2 provider. Connections: through the ODBC data source that the
// database names (as DB2 databases are catalogued for unixODBC), with UID
// and PWD and, when a server is given, HOSTNAME and PORT; otherwise
// DSN-less with DRIVER (the connection's Driver, else the DB2 CLI driver
// registered under kDefaultDriverName), DATABASE, HOSTNAME, PORT,
// PROTOCOL=TCPIP, UID and PWD.
// Metadata: read from the DB2 catalog views SYSCAT.TABLES, SYSCAT.COLUMNS,
// SYSCAT.INDEXES and SYSCAT.INDEXCOLUSE, so type names are DB2's.
class TDB2UniProvider : public TUniProvider {
    LVX_CLASS(TDB2UniProvider)
public:
    static constexpr const char* kProviderName = "DB2";
    // The name IBM's driver package registers in odbcinst.ini.
    static constexpr const char* kDefaultDriverName = "IBM DB2 ODBC DRIVER";

    QString GetProviderName() const override { return QString::fromLatin1(kProviderName); }
    QString MakeConnectionString(const TUniConnection& connection, bool viaDataSource) const override;
    TMetaDataSql MakeMetaDataSql(const QString& kind, const QList<QPair<QString, QString>>& restrictions,
                                 const TUniConnection& connection) const override;
    QStringList MetaDataKinds() const override;
};
