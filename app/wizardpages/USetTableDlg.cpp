/*
 * Builds the page that describes a copy into a single table: where the rows go, how they are
 * loaded and which columns map to which. The constructor creates every control but gives the
 * columns map no model and leaves the schema, table and update key lists empty, so these must be
 * supplied from outside. Each time the page is shown, the map's columns are fitted again.
 */
#include "app/wizardpages/USetTableDlg.h"

#include "app/wizardpages/UPageBuilders.h"
#include "core/ui/UGridDelegates.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {

// Makes a flat icon button whose frame appears only under the mouse. It has no text, so the
// tooltip is what names its action.
QToolButton* NewSpeedButton(QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton;
    button->setIcon(button->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TSetTableDlg::TSetTableDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("SetTableDlg"));
    SetGridPanel({30, 30, 30, 30, 0, 30}, {80, 180, 80, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblDestSchema", QStringLiteral("Schema")), 0, 0);
    cbbDestSchema = Named(NewChoiceBox(), "cbbDestSchema");
    grid->addWidget(cbbDestSchema, 0, 1);

    grid->addWidget(NewLabel("lbl3", QStringLiteral("Table")), 1, 0);
    cbbDestTable = Named(NewChoiceBox(), "cbbDestTable");
    grid->addWidget(cbbDestTable, 1, 1);
    auto* tableButtons = new QHBoxLayout;
    btnNewTable =
        Named(NewSpeedButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("Create New Table")), "btnNewTable");
    btnRefreshTables =
        Named(NewSpeedButton(QStyle::SP_BrowserReload, QStringLiteral("Refresh Tables")), "btnRefreshTables");
    tableButtons->addWidget(btnNewTable);
    tableButtons->addWidget(btnRefreshTables);
    // The stretch takes the spare width, keeping both buttons next to the table list.
    tableButtons->addStretch();
    grid->addLayout(tableButtons, 1, 2, 1, 2);

    grid->addWidget(NewLabel("lbl1", QStringLiteral("Load Type ")), 2, 0);
    cbbLoadType = Named(NewChoiceBox(), "cbbLoadType");
    cbbLoadType->addItems(
        {QStringLiteral("Append"), QStringLiteral("Replace"), QStringLiteral("Update"), QStringLiteral("Upsert")});
    cbbLoadType->setCurrentIndex(0);
    grid->addWidget(cbbLoadType, 2, 1);
    lblUpdateKey = NewLabel("lblUpdateKey", QStringLiteral("Update Key"));
    lblUpdateKey->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The page starts on "Append", which needs no key, so the label and its box both start hidden.
    // Code that switches to "Update" or "Upsert" has to show the two together.
    lblUpdateKey->hide();
    grid->addWidget(lblUpdateKey, 2, 2);
    cbbUpdateKey = Named(NewChoiceBox(8), "cbbUpdateKey");
    // Editable, so a key can be typed even when the list doesn't offer it.
    cbbUpdateKey->setEditable(true);
    cbbUpdateKey->hide();
    grid->addWidget(cbbUpdateKey, 2, 3, Qt::AlignLeft);

    grid->addWidget(NewLabel("lbl4", QStringLiteral("Columns Map")), 3, 0, 1, 2);
    grdFields = Named(new QTableView, "grdFields");
    grid->addWidget(grdFields, 4, 0, 1, 4);
    grid->addLayout(NewSelectButtons(btnSelectAll, btnSelectNone), 5, 0, 1, 4);
    AddNavigationButtons();
}

// Fitting waits until the page is shown because the constructor sets no model, so there are no
// captions to measure at that point.
void TSetTableDlg::showEvent(QShowEvent* event)
{
    TWizardDlg::showEvent(event);
    FitColumnsToCaptions(*grdFields);
}
