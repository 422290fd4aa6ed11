#pragma once

#include "core/rtti/UObject.h"

#include <memory>

class TDestOptions;
class TFieldMapController;
class TFieldMapUIPackage;
class TMapFieldsDlg;
class TSourceOptions;
class TStringList;

// Edits one item's field map of the tables-to-tables map in the Map Fields
// dialog, through a field-map controller bound to the dialog's grid.
class TFieldsMapper : public TObject {
    LVX_CLASS(TFieldsMapper)
public:
    TFieldsMapper();
    ~TFieldsMapper() override;

    const std::unique_ptr<TMapFieldsDlg> Dialog;
    // The dialog's controls.
    const std::unique_ptr<TFieldMapUIPackage> UIPackage;
    // All not owned.
    TFieldMapController* Controller = nullptr;
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;
    TStringList* FieldsMaps = nullptr;

    // Keeps the controller and gives it the dialog's package.
    void SetController(TFieldMapController* controller);
    // Prepare, then the dialog; true when it was closed with OK.
    bool Execute(const QString& sourceItemName);
    // The stored map of the item, else BuildDefault.
    void Prepare(const QString& sourceItemName);
    // The controller's automatic map of the item's models.
    void BuildDefault();
    QString GetText() const;
};
