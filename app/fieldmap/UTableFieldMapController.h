#pragma once

#include "conversion/wizard/maps/UFieldMapController.h"

class TTableDestOptions;
class TTableFieldMapView;

// The field map of the copies into a table: rows from the source's
// columns, table fields from the target table's structure, the automatic
// pairing, and the check of the update key.
class TTableFieldMapController : public TFieldMapController {
    LVX_CLASS(TTableFieldMapController)
public:
    // Not owned: the destination options as a table destination.
    TTableDestOptions* TableDestOptions = nullptr;

    // The package must be a TFieldMapUIPackage.
    void InitUI(TPartUIPackage* package) override;
    bool DoValidate() override;
    void ClearSourceFields() override;
    // The table's fields become the choices.
    void ClearDestFields() override;
    // The destination must be a TTableDestOptions; the format list is not
    // filled here.
    void SetDestOptions(TDestOptions* destOptions) override;
    void SourceChanged() override;
    void DestChanged() override;

    // One included row per source column, without a table field.
    void FillSourceRows();
    // Each row's table field by the shared pairing (name, cleaned name,
    // position), its format detected; only when the table has fields, the
    // grid rows and the source a name for each row.
    void AutoMapFields();
    // An update key must be the table field of an included row (with case):
    // "Please check Update Key: " + key otherwise.
    bool CheckUpdateKey();

    TTableFieldMapView& TableView() const;

private:
    QStringList TableFields() const;
    // The row's format choices and detected format follow its table field.
    void FieldChanged(int row);
    void TableFieldPicked(int row);
};
