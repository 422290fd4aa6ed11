#pragma once

#include "conversion/session/UItemMapColumnOptions.h"

// The source column of the tables-to-tables item map: reads the chosen
// tables of a session (SelectedItems, older SelectedTables or Tables) as
// one selected entry each; the source set writes them.
class TTableItemMapSourceColumnOptions : public TItemMapSourceColumnOptions {
    LVX_CLASS(TTableItemMapSourceColumnOptions)
public:
    void LoadFromFile(const QString& fileName, const QString& section) override;
};
