/*
 * Lays out the item grid with the selection buttons below it, and fits the grid's columns whenever
 * the page is shown.
 */
#include "conversion/wizard/pages/UItemMapDlg.h"

#include "core/ui/UGridDelegates.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTableView>

TItemMapDlg::TItemMapDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("ItemMapDlg"));
    SetGridPanel({0, 30}, {0});
    grdTables = Named(new QTableView, "grdTables");
    WorkGrid()->addWidget(grdTables, 0, 0);
    WorkGrid()->addLayout(NewSelectButtons(btnSelectAll, btnSelectNone), 1, 0);
    AddNavigationButtons();
}

void TItemMapDlg::showEvent(QShowEvent* event)
{
    TWizardDlg::showEvent(event);
    // Done on showing because the constructor gives the grid no model, so there are no captions to
    // measure yet.
    FitColumnsToCaptions(*grdTables);
}
