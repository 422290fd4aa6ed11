#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "conversion/wizard/sets/USourceUIPackage.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "lblSourceSchema", "cbbSourceSchema", "chkShowViews".
class TSourceSchemaUIPackage : public TPartUIPackage {
    LVX_CLASS(TSourceSchemaUIPackage)
public:
    QPointer<QLabel> lblSourceSchema;
    QPointer<QComboBox> cbbSourceSchema;
    QPointer<QCheckBox> chkShowViews;

    void InitByForm(QWidget* form) override;
};

// "lblSourceTable", "cbbSourceTable" and, where the page has it, "btnShowSourceTableData".
class TSourceTableUIPackage : public TPartUIPackage {
    LVX_CLASS(TSourceTableUIPackage)
public:
    QPointer<QLabel> lblSourceTable;
    QPointer<QComboBox> cbbSourceTable;
    QPointer<QPushButton> btnShowSourceTableData;

    void InitByForm(QWidget* form) override;
};

// The schema and table controls of a table source. Shown for one table of
// a set chosen elsewhere (a set type other than "SetType1To1"), both combo
// boxes are disabled and Show Views is hidden.
class TTableSourceUIPackage : public TSourceUIPackage {
    LVX_CLASS(TTableSourceUIPackage)
public:
    TTableSourceUIPackage();
    ~TTableSourceUIPackage() override;

    const std::unique_ptr<TSourceSchemaUIPackage> SchemaPackage;
    const std::unique_ptr<TSourceTableUIPackage> TablePackage;

    void InitByForm(QWidget* form) override;
};
