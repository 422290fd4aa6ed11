#pragma once

#include "core/rtti/UObject.h"
#include "database/tables/UDBFieldTypeMap.h"

#include <QString>

#include <memory>

class TTableInfo;

// A source table's description as the description of a target table to be
// created: read from the source side's catalog (SourceDBObjectFactory),
// renamed to the target schema and table, column types converted for the
// target kind, defaults simplified, and keys and indexes adjusted to what
// the target can index. Identity columns always join the key.
class TTableInfoMapper : public TObject {
    LVX_CLASS(TTableInfoMapper)
public:
    // Catalog errors pass on; the caller owns the result.
    std::unique_ptr<TTableInfo> Map(const QString& sourceKind, const QString& sourceSchema, const QString& sourceTable,
                                    const QString& targetKind, const QString& targetSchema, const QString& targetTable);

    // A catalog default as a plain value: a single quoted literal is only
    // dequoted ('Smith (Jr)' -> Smith (Jr)); otherwise the text inside
    // parentheses, before a "::" cast (empty for a sequence), after an N of
    // N'...', dequoted.
    static QString SimplifyDefaultValue(const QString& value);

    // The steps of Map on a description, for the kinds set by Map.
    void ConvertDefaultValuesBySourceDBType(TTableInfo& info) const;
    void AdjustTypes(TTableInfo& info) const;
    void ConvertDefaultValuesByDestDBType(TTableInfo& info) const;
    void AdjustIndexes(TTableInfo& info) const;
    void SetKinds(const QString& sourceKind, const QString& targetKind);

private:
    bool KindsDiffer() const { return m_sourceKind != m_destKind; }
    bool DropsIndexOver(const QString& type) const;

    TDBFieldTypeMap m_fieldTypeMap;
    QString m_sourceDBType;
    QString m_destDBType;
    QString m_sourceKind; // normalised, lower case
    QString m_destKind;
};
