/*
 * Builds the controls that the wizard pages share, so that they look and size alike. Each is
 * created without a parent, so the caller must put it into a page's layout, which then takes it
 * over.
 */
#include "app/wizardpages/UPageBuilders.h"

#include "conversion/wizard/pages/UStringGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

QComboBox* NewChoiceBox(int characters)
{
    auto* combo = new QComboBox;
    // With this policy the size hint follows the minimum length set next, not the entries, so
    // filling the list later doesn't shift the page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(characters);
    return combo;
}

QTableWidget* NewDataGrid()
{
    auto* grid = new QTableWidget;
    StringGrid::SetUp(*grid);
    return grid;
}

QTableWidget* NewTableListGrid(bool withInclude)
{
    auto* grid = new QTableWidget;
    QStringList headers;
    if (withInclude)
        headers << QStringLiteral("Include");
    headers << QStringLiteral("Table");
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    // Only with "Include" is column 0 the check box column; otherwise it is "Table", which must
    // keep its fixed width.
    if (withInclude)
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The last column is "Table" in both forms: index 1 with "Include", index 0 without.
    grid->setColumnWidth(grid->columnCount() - 1, 240);
    return grid;
}
