#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableWidget;

// "lblDestSchema", "cbbDestSchema" and, where the page has it, the table
// grid "grdTableList".
class TDestSchemaUIPackage : public TPartUIPackage {
    LVX_CLASS(TDestSchemaUIPackage)
public:
    QPointer<QLabel> lblDestSchema;
    QPointer<QComboBox> cbbDestSchema;
    QPointer<QTableWidget> grdTableList;

    void InitByForm(QWidget* form) override;
};

// The table, load type and update-key controls; the Show Table Data and
// Show Table Count buttons where the page has them.
class TDestTableUIPackage : public TPartUIPackage {
    LVX_CLASS(TDestTableUIPackage)
public:
    QPointer<QComboBox> cbbDestTable;
    QPointer<QAbstractButton> btnNewTable;
    QPointer<QAbstractButton> btnRefreshTables;
    QPointer<QComboBox> cbbLoadType;
    QPointer<QLabel> lblUpdateKey;
    QPointer<QComboBox> cbbUpdateKey;
    QPointer<QAbstractButton> btnShowTableData;
    QPointer<QAbstractButton> btnShowTableCount;

    void InitByForm(QWidget* form) override;
};

// The schema controls, then the table controls.
class TTableDestUIPackage : public TPartUIPackage {
    LVX_CLASS(TTableDestUIPackage)
public:
    TTableDestUIPackage();
    ~TTableDestUIPackage() override;

    const std::unique_ptr<TDestSchemaUIPackage> SchemaPackage;
    const std::unique_ptr<TDestTableUIPackage> TablePackage;

    void InitByForm(QWidget* form) override;
};
