/*
 * Finds the target schema controls and the load type group box on one form; the container package
 * creates both parts up front and lets each search the form itself.
 */
#include "app/schemaset/USchemaContainUIPackage.h"

#include "app/dest/UTableDestUIPackage.h"

#include <QGroupBox>

void TDestBatchDBUIPackage::InitByForm(QWidget* form)
{
    rgConvertType = FindControl<QGroupBox>(form, QStringLiteral("rgConvertType"));
}

TSchemaContainUIPackage::TSchemaContainUIPackage()
    : SchemaPackage(std::make_unique<TDestSchemaUIPackage>()), BatchPackage(std::make_unique<TDestBatchDBUIPackage>())
{
}

TSchemaContainUIPackage::~TSchemaContainUIPackage() = default;

void TSchemaContainUIPackage::InitByForm(QWidget* form)
{
    SchemaPackage->InitByForm(form);
    BatchPackage->InitByForm(form);
}
