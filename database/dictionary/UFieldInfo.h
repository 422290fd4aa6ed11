#pragma once

#include "core/rtti/UObject.h"

#include <QString>

// The column a table creator is writing while it builds its CREATE TABLE
// text; the kind's DEFAULT clause reads it.
class TFieldInfo : public TObject {
    LVX_CLASS(TFieldInfo)
public:
    QString FieldName;
    QString DataType; // column type text
    bool NotNull = false;
    bool PrimaryKey = false;
    bool Identity = false;
    QString DefaultValue; // trimmed
};
