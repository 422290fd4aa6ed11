#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QAbstractButton;
class QTableWidget;
class TSourceSchemaUIPackage;

// The item grid ("grdTableList", else "grdCollectionList": a check box in
// column 0, the name in column 1) and "btnSelectAll", "btnSelectNone".
class TSourceItemsUIPackage : public TPartUIPackage {
    LVX_CLASS(TSourceItemsUIPackage)
public:
    QPointer<QTableWidget> grdItems;
    QPointer<QAbstractButton> btnSelectAll;
    QPointer<QAbstractButton> btnSelectNone;

    void InitByForm(QWidget* form) override;
};

// The source schema controls, then the item controls.
class TSchemaChoiceUIPackage : public TPartUIPackage {
    LVX_CLASS(TSchemaChoiceUIPackage)
public:
    TSchemaChoiceUIPackage();
    ~TSchemaChoiceUIPackage() override;

    const std::unique_ptr<TSourceSchemaUIPackage> SchemaPackage;
    const std::unique_ptr<TSourceItemsUIPackage> ItemsPackage;

    void InitByForm(QWidget* form) override;
};
