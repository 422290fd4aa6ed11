/*
 * Finds the preview grid on the form and sets it up as a string grid.
 */
#include "conversion/wizard/maps/UGridPreviewUIPackage.h"

#include "conversion/wizard/pages/UStringGrid.h"

#include <QTableWidget>

void TGridPreviewUIPackage::InitByForm(QWidget* form)
{
    grdPreview = FindControl<QTableWidget>(form, QStringLiteral("grdPreview"));
    StringGrid::SetUp(*grdPreview);
}
