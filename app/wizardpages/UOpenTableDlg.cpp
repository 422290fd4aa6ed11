/*
 * Builds the page for choosing one source table: schema and table lists, a views check box and a
 * preview grid, placed top to bottom in the work grid. The lists and the preview stay empty here;
 * whoever shows the page fills them through the public pointers.
 */
#include "app/wizardpages/UOpenTableDlg.h"

#include "app/wizardpages/UPageBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>

TOpenTableDlg::TOpenTableDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("OpenTableDlg"));
    // Four row entries, then four column entries, matching the cells used below: the last row
    // holds the preview, which spans all four columns.
    SetGridPanel({30, 30, 30, 0}, {80, 240, 100, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblSourceSchema", QStringLiteral("Schema")), 0, 0);
    cbbSourceSchema = Named(NewChoiceBox(), "cbbSourceSchema");
    grid->addWidget(cbbSourceSchema, 0, 1);
    grid->addWidget(NewLabel("lblSourceTable", QStringLiteral("Table")), 1, 0);
    cbbSourceTable = Named(NewChoiceBox(), "cbbSourceTable");
    grid->addWidget(cbbSourceTable, 1, 1);
    chkShowViews = Named(new QCheckBox(QStringLiteral("Show Views")), "chkShowViews");
    grid->addWidget(chkShowViews, 1, 2);
    grid->addWidget(NewLabel("Label1", QStringLiteral("Max show 10 records in this grid")), 2, 1, 1, 3);
    grdData = Named(NewDataGrid(), "grdData");
    grid->addWidget(grdData, 3, 0, 1, 4);
    AddNavigationButtons();
}
