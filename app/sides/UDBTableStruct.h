#pragma once

#include "database/dictionary/UTableStruct.h"

#include <memory>

class TDBObjectFactory;
class TUniDataSet;

// The sampled structure of a table or query of one database side: column
// types from the catalog, field names and field types from a probe query.
class TDBTableStruct : public TTableStruct {
    LVX_CLASS(TDBTableStruct)
public:
    // A structure bound to the side.
    static std::unique_ptr<TDBTableStruct> ForSide(TDBObjectFactory* dbObject);

    // Not owned; the structure's database kind becomes the side's.
    void SetDBObject(TDBObjectFactory* dbObject);
    TDBObjectFactory* DBObject() const { return m_dbObject; }

    // With SchemaName and TableName set: the catalog's column types, then
    // the field names and types of the table's probe ("where 1=0").
    void FillStruct();
    // The field names and types of any SELECT text, its first fetch only;
    // the query's errors pass to the caller.
    void FetchFieldNamesAndTypes(const QString& sql);

    // A result's columns as the structure takes them: the names in order,
    // each with its field type.
    struct TResultFields {
        TStringList Names;
        QHash<QString, TFieldType> Types;
    };
    static TResultFields FieldsOf(TUniDataSet& result);
    // FieldNames and AllFieldNames := the names, FieldTypes := the types.
    void SetFields(const TResultFields& fields);

private:
    TDBObjectFactory& CheckedDBObject() const;

    TDBObjectFactory* m_dbObject = nullptr;
};
