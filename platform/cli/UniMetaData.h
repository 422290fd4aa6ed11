#pragma once

#include "platform/cli/UniDataSet.h"
#include "platform/cli/UniOptions.h"

class TUniStatement;

// The catalog as a data set, by kind, read from the server's catalog views
// (for DB2 SYSCAT.*, so type names are DB2's: INTEGER, VARCHAR, CHARACTER,
// DECIMAL, TIMESTAMP, DOUBLE, CLOB, BLOB, ...):
//
//   kind          restrictions                              result fields
//   "Tables"      TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
//                 ("TABLE", "VIEW", several joined by ",")  TABLE_TYPE, REMARKS
//   "Columns"     TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME     TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
//                                                           COLUMN_NAME, POSITION, DATA_TYPE,
//                                                           DATA_LENGTH, DATA_PRECISION, DATA_SCALE,
//                                                           NULLABLE (1/0), DEFAULT_VALUE
//   "Indexes"     TABLE_SCHEMA, TABLE_NAME, INDEX_NAME      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
//                                                           INDEX_SCHEMA, INDEX_NAME, UNIQUE (1/0)
//   "IndexColumns" TABLE_SCHEMA, TABLE_NAME, INDEX_NAME     TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
//                                                           INDEX_SCHEMA, INDEX_NAME, COLUMN_NAME,
//                                                           COLUMN_POSITION, SORT_ORDER ("ASC"/"DESC")
//
// TABLE_CATALOG is the connection's Database; its restriction is accepted
// and not needed. A restriction value is matched exactly; one written as a
// delimited identifier ("\"Orders\"", inner quotes doubled) is taken
// without its quotes, so quoted and plain names both work. An empty value
// restricts nothing.
class TUniMetaData : public TUniDataSet {
public:
    explicit TUniMetaData(TUniConnection* connection = nullptr);
    ~TUniMetaData() override;

    QString ClassName() const override { return QStringLiteral("TUniMetaData"); }

    QString MetaDataKind() const { return m_kind; }
    void SetMetaDataKind(const QString& kind);
    // Restrictions by name, without regard to case.
    QString Restriction(const QString& name) const { return m_restrictions.Value(name); }
    void SetRestriction(const QString& name, const QString& value);
    void ClearRestrictions();
    // The kinds the connection's provider answers.
    QStringList MetaDataKinds() const;

    void Open() override;

protected:
    void ReleaseStatements() override;
    void CloseCursor() override;

private:
    QString m_kind;
    TUniOptions m_restrictions;
    std::unique_ptr<TUniStatement> m_statement;
};
