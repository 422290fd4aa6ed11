/*
 * Finds the page's controls by object name, with the schema package and the items package both
 * searching the same form, which must therefore hold the controls of both.
 */
#include "app/schemaset/USchemaChoiceUIPackage.h"

#include "app/source/UTableSourceUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

void TSourceItemsUIPackage::InitByForm(QWidget* form)
{
    // The table grid is looked up as optional so that a form without it can supply
    // grdCollectionList instead.
    grdItems = FindOptionalControl<QTableWidget>(form, QStringLiteral("grdTableList"));
    if (!grdItems)
        grdItems = FindControl<QTableWidget>(form, QStringLiteral("grdCollectionList"));
    btnSelectAll = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}

TSchemaChoiceUIPackage::TSchemaChoiceUIPackage()
    : SchemaPackage(std::make_unique<TSourceSchemaUIPackage>()), ItemsPackage(std::make_unique<TSourceItemsUIPackage>())
{
}

TSchemaChoiceUIPackage::~TSchemaChoiceUIPackage() = default;

void TSchemaChoiceUIPackage::InitByForm(QWidget* form)
{
    SchemaPackage->InitByForm(form);
    ItemsPackage->InitByForm(form);
}
