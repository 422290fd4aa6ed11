/*
 * Gathers a source page's controls: the origin package takes its own, and the sample grid is added
 * when the page has one.
 */
#include "conversion/wizard/sets/UShowDataSourceUIPackage.h"

#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/pages/UStringGrid.h"

#include <QTableWidget>

TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString& originType, IConvertPartFactory& factory)
    : OriginPackage(factory.NewSourceUIPackage(originType))
{
}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::InitByForm(QWidget* form)
{
    // The origin must have the set type before its InitByForm runs.
    OriginPackage->SetType = SetType;
    OriginPackage->InitByForm(form);
    grdData = FindOptionalControl<QTableWidget>(form, QStringLiteral("grdData"));
    // Only a grid that was found can be set up, since SetUp takes a reference.
    if (grdData)
        StringGrid::SetUp(*grdData);
}
