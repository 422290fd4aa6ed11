/*
 * Builds the page that picks a source schema and the tables to copy from it, with an "Include"
 * column and two buttons for selecting all or none. The lists are left empty here.
 */
#include "app/wizardpages/USelectSourceDBSchemaDlg.h"

#include "app/wizardpages/UPageBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("SelectSourceDBSchemaDlg"));
    SetGridPanel({30, 30, 0, 30}, {80, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblSourceSchema", QStringLiteral("Schema")), 0, 0);
    cbbSourceSchema = Named(NewChoiceBox(), "cbbSourceSchema");
    // Column 1 also carries the wide table list, so left alignment keeps the box from stretching
    // across it; the minimum width below then sets its size.
    grid->addWidget(cbbSourceSchema, 0, 1, Qt::AlignLeft);
    cbbSourceSchema->setMinimumWidth(240);
    chkShowViews = Named(new QCheckBox(QStringLiteral("Show Views")), "chkShowViews");
    grid->addWidget(chkShowViews, 1, 1);
    grdTableList = Named(NewTableListGrid(true), "grdTableList");
    grid->addWidget(grdTableList, 2, 0, 1, 2);
    grid->addLayout(NewSelectButtons(btnSelectAll, btnSelectNone), 3, 0, 1, 2);
    AddNavigationButtons(false);
}
