#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "database/dictionary/UTableInfo.h"

#include <QString>

#include <memory>

class TDBHelper;
class TUniConnection;

// The catalog of one connected database: schemas and the default schema,
// tables and views, column names and type texts, a table's full description
// and its single-column unique keys, and the SELECT and COUNT texts of a
// table. One per side, made by name for the connection's provider
// (TDBObjectFactory::CreateDBDictionary) and bound to the connection.
//
// Lists and table descriptions returned belong to the caller. GetFieldNames
// and GetDefaultSchema never raise (an error gives an empty answer); the
// others pass database errors on.
class TDBDictionary : public TObject {
    LVX_CLASS(TDBDictionary)
public:
    TDBDictionary();
    ~TDBDictionary() override;

    // The schema and table chosen in the side's object tree; empty until set.
    QString SelectedSchema;
    QString SelectedTable;

    // Stores the connection (not owned) and makes the dialect of its provider.
    void SetConnection(TUniConnection* connection);
    TUniConnection* Connection() const { return m_connection; }
    TDBHelper& DBHelper() const;

    // ---- Virtual operations ----------------------------------------------
    // The table's indexes into IndexTypes and IndexColumns.
    virtual void LoadIndexes(const QString& schema, const QString& table, TTableInfo& info);
    // Primary-key and identity flags; nothing here.
    virtual void GetConstraints(const QString& schema, const QString& table, TTableInfo& info);
    // The name unchanged here.
    virtual QString QuoteName(const QString& name) const;
    virtual QString GetConnectionText() const = 0;
    virtual TStringList GetSchemas() = 0;
    virtual QString GetDefaultSchema() = 0;
    virtual TStringList GetTables(const QString& schema) = 0;
    virtual TStringList GetViews(const QString& schema) = 0;
    // column=type text, for the column-type lists of table sources.
    virtual TStringList GetDBFieldTypes(const QString& schema, const QString& table);
    // Columns with types, nullability and defaults, then LoadIndexes and
    // GetConstraints.
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table);
    // The columns that alone make up a unique index, in index order.
    virtual TStringList GetUniqueColumns(const QString& schema, const QString& table);

    // ---- Texts and facts -------------------------------------------------------
    QString GetProviderName() const;
    // False for the kinds without schemas ("access", "sqlite", "dbf").
    bool HasSchemas() const;
    // The connection's database (the root of the object tree).
    QString GetDatabase() const;
    QString GetQualifiedName(const QString& schema, const QString& table) const;
    // "select * from " + the qualified name.
    QString GetSelectAllSql(const QString& schema, const QString& table) const;
    // "select count(1) from " + the qualified name.
    QString GetSelectCountSql(const QString& schema, const QString& table) const;
    // The column names of a table, read from an empty result of its SELECT;
    // empty when the table cannot be read.
    TStringList GetFieldNames(const QString& schema, const QString& table);
    bool SupportsQueryRecCount(const QString& sql) const;

    // The type texts of a catalog column (DATA_TYPE, DATA_LENGTH,
    // DATA_PRECISION, DATA_SCALE), the type lower-cased:
    // GetDBFieldTypes' form: decimal and numeric with "(precision,scale)";
    // varchar, nvarchar, char, nchar, vargraphic and varbinary with "(length)".
    static QString FieldTypeText(const QString& dataType, const QString& length, const QString& precision,
                                 const QString& scale);
    // GetTableInfo's form, from which tables are created: as above, also
    // varchar2 and nvarchar2 (a length of -1 written "MAX"), and graphic,
    // character, binary, clob, blob and dbclob keep their lengths too, and
    // decfloat its precision (16 or 34), so a table made from it has columns
    // as large as the source's.
    static QString TableInfoTypeText(const QString& dataType, const QString& length, const QString& precision,
                                     const QString& scale);

protected:
    TUniConnection& CheckedConnection() const;

private:
    TUniConnection* m_connection = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
};
