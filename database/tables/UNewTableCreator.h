#pragma once

#include "core/rtti/UObject.h"

#include <QString>

class TDBObjectFactory;

// The object tree's Create Table: an empty Create Table dialog for the
// tree's side.
class TNewTableCreator : public TObject {
    LVX_CLASS(TNewTableCreator)
public:
    // The side (not owned), set by the object tree.
    TDBObjectFactory* Factory = nullptr;
    // The name entered, after Execute.
    QString NewTableName;

    // True when the dialog created a table.
    bool Execute();
};
