#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "database/dialect/UDelphiFieldTypeMap.h"

#include <QString>

// Where and under which proposed name a query's result is to be created as
// a table, and its columns' types on the target kind.
class TTableCreateHelper : public TObject {
    LVX_CLASS(TTableCreateHelper)
public:
    QString SchemaName;
    QString TableName;
    // name=column type, filled by MapFieldTypes.
    TStringList ColumnTypes;

    // ColumnTypes from a list of name=TFieldType name ("ftInteger") for the
    // kind; both lists are logged at debug level.
    void MapFieldTypes(const TStringList& fields, const QString& kind);

private:
    TDelphiFieldTypeMap m_fieldTypeMap;
};

// The column name of a name=type entry; the whole entry when it has no "=".
QString ColumnNameOfEntry(const TStringList& list, int index);
