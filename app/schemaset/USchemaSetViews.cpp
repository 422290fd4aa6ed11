/*
 * Shows a set's items as a grid of checkable names and its load type as radio buttons. FillItems
 * lists the items, all checked, and SelectItems then applies a saved choice, so they have to run
 * in that order. The controls themselves hold the state: names and check marks are read back from
 * the grid's cells, and the load type from the checked button's caption.
 */
#include "app/schemaset/USchemaSetViews.h"

#include "app/schemaset/USchemaChoiceUIPackage.h"
#include "app/schemaset/USchemaContainUIPackage.h"
#include "core/dialogs/UDialogs.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Button texts may carry an accelerator ("&Replace").
QString ButtonText(const QAbstractButton& button)
{
    return QString(button.text()).remove(u'&');
}

} // namespace

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage& package) : m_grid(package.grdItems)
{
    if (m_grid->columnCount() < 2)
        m_grid->setColumnCount(2);
    // The grid is the context object, so the connections end when it is destroyed.
    QObject::connect(package.btnSelectAll, &QAbstractButton::clicked, m_grid, [this] { CheckAll(true); });
    QObject::connect(package.btnSelectNone, &QAbstractButton::clicked, m_grid, [this] { CheckAll(false); });
}

void TSourceItemsView::FillItems(const TStringList& items)
{
    m_grid->clearContents();
    m_grid->setRowCount(0);
    for (const QString& name : items.Items())
        InsertRow(m_grid->rowCount(), name);
}

void TSourceItemsView::InsertRow(int row, const QString& name)
{
    // Both cells must be filled, since the other methods use item(row, 0) and item(row, 1) without
    // a null check.
    m_grid->insertRow(row);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    check->setCheckState(Qt::Checked);
    m_grid->setItem(row, 0, check);
    auto* item = new QTableWidgetItem(name);
    // Leaving out ItemIsEditable keeps the user from changing the text by which the row is found
    // and saved.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_grid->setItem(row, 1, item);
}

int TSourceItemsView::RowOf(const QString& name) const
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->item(row, 1)->text() == name)
            return row;
    }
    return -1;
}

void TSourceItemsView::SelectItems(const TStringList& items)
{
    // A chosen item the list lacks (a table renamed or dropped since the
    // session was saved) keeps a row of its own after the chosen item
    // before it: the choice stays as saved, and a run fails that item
    // naming its table, as the command line does, instead of leaving it out.
    int previous = -1;
    for (const QString& name : items.Items()) {
        int row = RowOf(name);
        if (row < 0) {
            // previous starts at -1, so a missing first name goes to row 0. With rows A, C and the
            // choice A, B, C, B is put in row 1 and C is then found in row 2.
            row = previous + 1;
            InsertRow(row, name);
            m_grid->item(row, 1)->setToolTip(QStringLiteral("The schema has no table of this name now."));
        }
        previous = row;
    }
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const bool chosen = items.Items().contains(m_grid->item(row, 1)->text(), Qt::CaseSensitive);
        m_grid->item(row, 0)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

TStringList TSourceItemsView::GetSelectedItems() const
{
    // The result follows the grid, not the list given to SelectItems: C, A chosen over rows A, C
    // reads back as A, C.
    TStringList items;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->item(row, 0)->checkState() == Qt::Checked)
            items.Add(m_grid->item(row, 1)->text());
    }
    return items;
}

void TSourceItemsView::CheckAll(bool checked)
{
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TSourceItemsView::Validate()
{
    if (!GetSelectedItems().IsEmpty())
        return true;
    ShowMessage(QStringLiteral("Please select items."));
    m_grid->setFocus();
    return false;
}

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage& package) : m_group(package.rgConvertType) {}

QString TDestBatchDBView::GetLoadType() const
{
    for (const QRadioButton* button : m_group->findChildren<QRadioButton*>()) {
        // The caption itself is stored as the load type, so one that names no known type is later
        // refused by TSchemaContainOptions.
        if (button->isChecked())
            return ButtonText(*button);
    }
    return QString();
}

void TDestBatchDBView::SetLoadType(const QString& loadType)
{
    const QList<QRadioButton*> buttons = m_group->findChildren<QRadioButton*>();
    // Qt does not uncheck the checked button of an auto-exclusive group, so exclusivity is off
    // while the states are set; otherwise an empty load type would leave the old choice standing.
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(false);
    for (QRadioButton* button : buttons)
        button->setChecked(ButtonText(*button).compare(loadType, Qt::CaseInsensitive) == 0);
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(true);
}
