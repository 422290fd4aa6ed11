/*
 * Builds the page that picks a target schema, lists its tables and offers one import type for them
 * all. The table list has no "Include" column, and it stays empty here, as does the schema list.
 */
#include "app/wizardpages/USelectDestDBSchemaDlg.h"

#include "app/wizardpages/UPageBuilders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("SelectDestDBSchemaDlg"));
    SetGridPanel({30, 0, 50}, {80, 240, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblDestSchema", QStringLiteral("Schema")), 0, 0);
    cbbDestSchema = Named(NewChoiceBox(), "cbbDestSchema");
    grid->addWidget(cbbDestSchema, 0, 1);
    grdTableList = Named(NewTableListGrid(false), "grdTableList");
    grid->addWidget(grdTableList, 1, 0, 1, 3);
    grid->addWidget(NewLabel("lblSaveType", QStringLiteral("Import Type")), 2, 0);
    rgConvertType = Named(new QGroupBox, "rgConvertType");
    auto* types = new QHBoxLayout(rgConvertType);
    types->setContentsMargins(6, 2, 6, 2);
    for (const char* type : {"Replace", "Append", "Struct Only"}) {
        // The shared parent makes the radio buttons exclusive: checking one unchecks the others.
        auto* radio = new QRadioButton(QString::fromLatin1(type), rgConvertType);
        // The layout is still empty only for the first type, so "Replace" starts checked; at
        // "Append" the count is already 1. The test must therefore come before addWidget.
        radio->setChecked(types->count() == 0);
        types->addWidget(radio);
    }
    grid->addWidget(rgConvertType, 2, 1, 1, 2);
    AddNavigationButtons();
}
