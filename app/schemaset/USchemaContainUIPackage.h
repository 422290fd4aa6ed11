#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QGroupBox;
class TDestSchemaUIPackage;

// "rgConvertType": a group box of radio buttons, one per load type.
class TDestBatchDBUIPackage : public TPartUIPackage {
    LVX_CLASS(TDestBatchDBUIPackage)
public:
    QPointer<QGroupBox> rgConvertType;

    void InitByForm(QWidget* form) override;
};

// The target schema controls, then the load type.
class TSchemaContainUIPackage : public TPartUIPackage {
    LVX_CLASS(TSchemaContainUIPackage)
public:
    TSchemaContainUIPackage();
    ~TSchemaContainUIPackage() override;

    const std::unique_ptr<TDestSchemaUIPackage> SchemaPackage;
    const std::unique_ptr<TDestBatchDBUIPackage> BatchPackage;

    void InitByForm(QWidget* form) override;
};
