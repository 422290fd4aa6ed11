#pragma once

#include <QString>

// One destination field as a field list or a session file gives it.
struct TDestItemInfo {
    QString FieldName;
    QString DateFormat;
    QString NullIf;
    // No part of this program sets it.
    bool Marked = false;
};
