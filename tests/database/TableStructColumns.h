#pragma once

#include "database/dictionary/UTableStruct.h"

#include <QList>
#include <QPair>

// Sets the written columns of a structure and their field types, in order.
inline void SetColumns(TTableStruct& table, const QList<QPair<QString, TFieldType>>& columns)
{
    table.FieldNames.Clear();
    table.FieldTypes.clear();
    for (const auto& [name, type] : columns) {
        table.FieldNames.Add(name);
        table.FieldTypes.insert(name, type);
    }
}
