/*
 * Looks up the controls of a table destination page by their object names and keeps them in
 * guarded pointers, which turn null when a control is destroyed. The combined package passes one
 * form to its schema and table parts.
 */
#include "app/dest/UTableDestUIPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

void TDestSchemaUIPackage::InitByForm(QWidget* form)
{
    lblDestSchema = FindControl<QLabel>(form, QStringLiteral("lblDestSchema"));
    cbbDestSchema = FindControl<QComboBox>(form, QStringLiteral("cbbDestSchema"));
    // Not every page has the grid, so code that uses this pointer has to test it first.
    grdTableList = FindOptionalControl<QTableWidget>(form, QStringLiteral("grdTableList"));
}

void TDestTableUIPackage::InitByForm(QWidget* form)
{
    cbbDestTable = FindControl<QComboBox>(form, QStringLiteral("cbbDestTable"));
    btnNewTable = FindControl<QAbstractButton>(form, QStringLiteral("btnNewTable"));
    btnRefreshTables = FindControl<QAbstractButton>(form, QStringLiteral("btnRefreshTables"));
    cbbLoadType = FindControl<QComboBox>(form, QStringLiteral("cbbLoadType"));
    lblUpdateKey = FindControl<QLabel>(form, QStringLiteral("lblUpdateKey"));
    cbbUpdateKey = FindControl<QComboBox>(form, QStringLiteral("cbbUpdateKey"));
    // These two buttons are optional as well and need the same test.
    btnShowTableData = FindOptionalControl<QAbstractButton>(form, QStringLiteral("btnShowTableData"));
    btnShowTableCount = FindOptionalControl<QAbstractButton>(form, QStringLiteral("btnShowTableCount"));
}

// Both parts exist from the start, but their control pointers are null until InitByForm has run.
TTableDestUIPackage::TTableDestUIPackage()
    : SchemaPackage(std::make_unique<TDestSchemaUIPackage>()), TablePackage(std::make_unique<TDestTableUIPackage>())
{
}

TTableDestUIPackage::~TTableDestUIPackage() = default;

void TTableDestUIPackage::InitByForm(QWidget* form)
{
    SchemaPackage->InitByForm(form);
    TablePackage->InitByForm(form);
}
