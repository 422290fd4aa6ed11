#pragma once

#include "core/rtti/UObject.h"

#include <QString>

// Runs SQL text (a script of one or more statements) on one database.
class TSqlExecutor : public TObject {
    LVX_CLASS(TSqlExecutor)
public:
    // True when every statement ran; raises on the first that fails.
    virtual bool Execute(const QString& sql) = 0;
};
