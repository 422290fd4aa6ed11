#pragma once

#include "core/rtti/UObject.h"

#include <QString>

class TDestOptions;
class TSourceOptions;

// The field-map text of one item made from, and applied to, the item's
// source and destination models directly, without a grid.
class TFieldsMapStringTranslator : public TObject {
    LVX_CLASS(TFieldsMapStringTranslator)
public:
    // Set before each call; not owned.
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;

    // One entry per source column: included when selected, with destination
    // field i's name, format and marked flag (so for a destination whose
    // fields were added one per source column, in order).
    QString GetText() const;
    // Each included entry selects the source column of its stored name,
    // wherever it stands now (an entry without a name: column i), and adds
    // its field (the format kept for date fields only). A stored name the
    // source no longer has, or a malformed entry, raises an error naming
    // the key and the name or entry.
    void SetText(const QString& text, const QString& key = QStringLiteral("FieldsMaps"));
};
