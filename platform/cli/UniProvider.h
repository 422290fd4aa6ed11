#pragma once

// The one header of core/ this layer includes: the root of the classes
// created by name, which the provider is (header-only; no call goes upward).
#include "core/rtti/UObject.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TUniConnection;

// What differs per kind of database behind the connection, query and
// metadata classes: how a connection string is made and how the catalog
// is read. A connection finds its provider by its ProviderName; the one
// provider of this program is TDB2UniProvider ("DB2"), which the database
// layer also registers for creation by name
// ("DB2UniProvider.TDB2UniProvider", checked as TUniProvider).
class TUniProvider : public TObject {
    LVX_CLASS(TUniProvider)
public:
    // The provider name a connection carries ("DB2").
    virtual QString GetProviderName() const = 0;

    // The ODBC connection string for the connection's settings:
    // `viaDataSource` when its Database names an ODBC data source.
    virtual QString MakeConnectionString(const TUniConnection& connection, bool viaDataSource) const = 0;

    // A catalog query of a metadata kind: its SQL, whose parameters are
    // the restriction values in order.
    struct TMetaDataSql {
        QString Sql;
        QStringList Values;
    };
    // `restrictions` are name=value pairs with plain (unquoted) values;
    // raises for an unknown kind.
    virtual TMetaDataSql MakeMetaDataSql(const QString& kind, const QList<QPair<QString, QString>>& restrictions,
                                         const TUniConnection& connection) const = 0;
    // The metadata kinds it answers ("Tables", "Columns", ...).
    virtual QStringList MetaDataKinds() const = 0;

    // The provider of a provider name (without regard to case); raises
    // "Provider is not registered: " + name for an unknown one.
    static const TUniProvider& Find(const QString& providerName);
};
