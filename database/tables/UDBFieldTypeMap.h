#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <QString>

// Converts column type texts of one database kind into those of another,
// through 23 common types: a to-common list per source kind (source type
// without its size -> common type) and a from-common list per target kind
// (common type -> target type), the source's size carried over, then the
// target's size rules. Between two sides of the same kind the types stay as
// they are, but for the kind's own clean-ups.
class TDBFieldTypeMap : public TObject {
    LVX_CLASS(TDBFieldTypeMap)
public:
    TDBFieldTypeMap();

    // Choose the to-common and the from-common list; an unknown kind leaves
    // the choice as it was.
    void SetSourceDBType(const QString& kind);
    void SetDestDBType(const QString& kind);

    // A new list of the same names with converted types.
    TStringList ConvertTypes(const TStringList& types) const;
    // The target's type of a source type; empty while a list is not chosen.
    QString ConvertType(const QString& type) const;
    // The target's size rules on a converted type.
    QString AdjustTypeSize(const QString& type) const;

    // The major version of the target SQL Server (12 without a target side),
    // which decides whether its (MAX) types exist.
    static int MsSqlServerVersion();

private:
    QString CommonType(const QString& base, QString& size, const QString& type) const;
    QString SameKindType(const QString& type) const;

    TStringList m_accessTo, m_msSqlTo, m_oracleTo, m_mysqlTo, m_db2To, m_postgresTo, m_sqliteTo;
    TStringList m_accessFrom, m_msSqlFrom, m_oracleFrom, m_mysqlFrom, m_db2From, m_postgresFrom, m_sqliteFrom;
    const TStringList* m_toCommon = nullptr;
    const TStringList* m_fromCommon = nullptr;
    QString m_sourceDBType;
    QString m_destDBType;
    QString m_sourceKind; // normalised, lower case
    QString m_destKind;
};
