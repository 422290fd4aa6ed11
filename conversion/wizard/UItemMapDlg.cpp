/*
 * Lays out a wizard page with a table view across all three grid columns and the two selection
 * buttons in the row below.
 */
#include "conversion/wizard/UItemMapDlg.h"

#include "core/UGridDelegates.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTableView>

TItemMapDlg::TItemMapDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("ItemMapDlg"));
    SetGridPanel({0, 30}, {100, 100, 0});
    grdTables = Named(new QTableView, "grdTables");
    btnSelectAll = Named(new QPushButton(QStringLiteral("Select All")), "btnSelectAll");
    btnSelectNone = Named(new QPushButton(QStringLiteral("Select None")), "btnSelectNone");
    WorkGrid()->addWidget(grdTables, 0, 0, 1, 3);
    WorkGrid()->addWidget(btnSelectAll, 1, 0);
    WorkGrid()->addWidget(btnSelectNone, 1, 1);
    AddNavigationButtons();
}

// The fitting waits for the page to be shown, because the view has no model in the constructor and
// so no captions to measure.
void TItemMapDlg::showEvent(QShowEvent* event)
{
    TWizardDlg::showEvent(event);
    FitColumnsToCaptions(*grdTables);
}
