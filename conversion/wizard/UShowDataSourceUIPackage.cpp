/*
 * Wraps the UI package that the factory makes for the origin type and adds an optional data grid
 * to it. InitByForm binds the wrapped package first, then looks for the grid.
 */
#include "conversion/wizard/UShowDataSourceUIPackage.h"

#include "conversion/wizard/UConvertSessionObjectFactory.h"
#include "conversion/wizard/UStringGrid.h"

#include <QTableWidget>

TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString& originType, TConvertSessionObjectFactory& factory)
    : OriginPackage(factory.NewSourceUIPackage(originType))
{
}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::InitByForm(QWidget* form)
{
    // Handed over before the wrapped package binds its controls, so the type is already set while
    // its InitByForm runs.
    OriginPackage->SetType = SetType;
    OriginPackage->InitByForm(form);
    grdData = FindOptionalControl<QTableWidget>(form, QStringLiteral("grdData"));
    if (grdData)
        StringGrid::SetUp(*grdData);
}
