/*
 * The form must hold a QTableWidget named grdPreview, which is set up as a string grid.
 */
#include "conversion/wizard/UGridPreviewUIPackage.h"

#include "conversion/wizard/UStringGrid.h"

#include <QTableWidget>

void TGridPreviewUIPackage::InitByForm(QWidget* form)
{
    grdPreview = FindControl<QTableWidget>(form, QStringLiteral("grdPreview"));
    StringGrid::SetUp(*grdPreview);
}
