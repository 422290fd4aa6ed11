#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <QString>

#include <initializer_list>

// One list of a per-kind table: the kind in lower case and its list.
struct TKindList {
    const char* Kind;
    const TStringList* List;
};
// The list of the kind (normalised as NormalizeDBKind does, any case), or
// `current` when the kind has none.
const TStringList* ChooseKindList(const QString& kind, std::initializer_list<TKindList> lists,
                                  const TStringList* current);

// The column type of a query's field type on each database kind: one list
// of field type name (a TFieldType name in lower case without "ft",
// "largeint") = column type per kind, each with an "unknown" entry for the
// field types it has no key for.
class TDelphiFieldTypeMap : public TObject {
    LVX_CLASS(TDelphiFieldTypeMap)
public:
    TDelphiFieldTypeMap();

    // Chooses the list of the kind (normalised, any case); an unknown kind
    // leaves the choice as it was.
    void SetDBType(const QString& kind);
    QString DBType() const { return m_dbType; }
    // The column type of a TFieldType name ("ftLargeint"), "unknown"'s type
    // when the list has no key for it; empty while no list is chosen.
    QString GetColumnType(const QString& fieldTypeName) const;

private:
    TStringList m_access, m_msSql, m_oracle, m_mysql, m_db2, m_postgres, m_sqlite, m_dbf;
    const TStringList* m_chosen = nullptr;
    QString m_dbType;
};
