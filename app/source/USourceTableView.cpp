/*
 * Fills the schema and table choices from the source side's dictionary and turns the user's picks
 * into change events. The table view keeps its own copy of the schema and the Show Views flag and
 * rebuilds its list when one of them differs, so both must be set before a table is chosen.
 * RefreshTables doesn't hold back control events itself; callers that don't want its refilling
 * reported as a choice suspend them first.
 */
#include "app/source/USourceTableView.h"

#include "app/sides/UPageControls.h"
#include "app/sides/USourceSide.h"
#include "app/sides/USourceSqlWindow.h"
#include "app/source/UTableSourceUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/ui/UBackgroundReads.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

TDBDictionary& SourceDictionary()
{
    // The views keep this dictionary by reference from their construction on, so it must outlive
    // them.
    return *SourceDBSide().GetDictionary();
}

} // namespace

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage& package)
    : m_label(package.lblSourceSchema), m_schemas(package.cbbSourceSchema), m_showViews(package.chkShowViews),
      m_dictionary(SourceDictionary())
{
    const TNotifyEvent change = [this](QObject* sender) { DoChange(sender); };
    SetControlEvent(m_schemas, QStringLiteral("OnChange"), change);
    RegisterControlEvent(m_schemas, QStringLiteral("OnChange"));
    SetControlEvent(m_showViews, QStringLiteral("OnClick"), change);
    RegisterControlEvent(m_showViews, QStringLiteral("OnClick"));
    if (!m_dictionary.HasSchemas()) {
        m_label->hide();
        m_schemas->hide();
        // Only the x is taken over. With the schema box at x 120 and the check box at (300, 40),
        // the check box moves to (120, 40).
        m_showViews->move(m_schemas->x(), m_showViews->y());
    }
    // Clearing and filling the box changes its current entry, which must not pass for the user's
    // choice.
    TSuspendedControlEvents quiet(*this);
    m_schemas->clear();
    m_schemas->addItems(m_dictionary.GetSchemas().Items());
    // When the dictionary names no default schema, SetSchema returns at once and the box keeps the
    // entry it has after filling.
    SetSchema(m_dictionary.GetDefaultSchema());
}

QString TSourceSchemaView::GetSchema() const
{
    return m_schemas->currentText();
}

void TSourceSchemaView::SetSchema(const QString& name)
{
    if (name.isEmpty())
        return;
    if (!ChooseComboEntry(*m_schemas, name))
        ShowMessage(QStringLiteral("Source DB Schema: \"") + name + QStringLiteral("\" not exists."));
}

bool TSourceSchemaView::GetShowViews() const
{
    return m_showViews->isChecked();
}

void TSourceSchemaView::SetShowViews(bool showViews)
{
    m_showViews->setChecked(showViews);
}

bool TSourceSchemaView::Validate()
{
    // An empty list passes, as there is nothing to choose from; the table view then falls back on
    // the dictionary's default schema.
    if (m_schemas->count() > 0 && m_schemas->currentText().isEmpty())
        return RefuseInput(*m_schemas, QStringLiteral("choice or input schema name"));
    return true;
}

TSourceTableView::TSourceTableView(TSourceTableUIPackage& package)
    : m_label(package.lblSourceTable), m_tables(package.cbbSourceTable), m_showData(package.btnShowSourceTableData),
      m_dictionary(SourceDictionary())
{
    SetControlEvent(m_tables, QStringLiteral("OnChange"), [this](QObject* sender) { DoChange(sender); });
    RegisterControlEvent(m_tables, QStringLiteral("OnChange"));
    if (m_showData)
        SetControlEvent(m_showData, QStringLiteral("OnClick"), [this](QObject*) { ShowTableData(); });
    TSuspendedControlEvents quiet(*this);
    // The schema is still empty and the flag false here, so the first list holds the default
    // schema's tables without views.
    RefreshTables();
}

void TSourceTableView::SetSchema(const QString& name)
{
    if (name == m_schema)
        return;
    m_schema = name;
    RefreshTables();
}

void TSourceTableView::SetShowViews(bool showViews)
{
    if (showViews == m_showViewsFlag)
        return;
    m_showViewsFlag = showViews;
    RefreshTables();
}

QString TSourceTableView::GetTable() const
{
    return m_tables->currentText();
}

void TSourceTableView::SetTable(const QString& name)
{
    if (!ChooseComboEntry(*m_tables, name))
        ShowMessage(QStringLiteral("Source DB Table: \"") + name + QStringLiteral("\" not exists."));
}

void TSourceTableView::RefreshTables()
{
    // Taken before the box is cleared, which would lose it.
    const QString chosen = m_tables->currentText();
    if (m_schema.isEmpty())
        m_schema = m_dictionary.GetDefaultSchema();
    TStringList tables;
    // The reads may run on a worker, so they fill a local list and leave the widgets alone. The
    // box is changed only after Run returns, since Qt widgets belong to the UI thread.
    TBackgroundReads::Run([&] {
        tables = m_dictionary.GetTables(m_schema);
        if (m_showViewsFlag)
            tables.AddStrings(m_dictionary.GetViews(m_schema));
    });
    m_tables->clear();
    m_tables->addItems(tables.Items());
    // The result is ignored on purpose of the rebuild: a table missing from the new list simply
    // leaves no choice, where SetTable would show a message.
    ChooseComboEntry(*m_tables, chosen);
}

void TSourceTableView::ShowTableData()
{
    const QString table = GetTable();
    // Uses the schema the list was built from, so the select matches the table shown even if the
    // schema box holds something else.
    if (!table.isEmpty())
        OpenSourceSqlWindow(m_dictionary.GetSelectAllSql(m_schema, table));
}

bool TSourceTableView::Validate()
{
    if (m_tables->currentText().isEmpty())
        return RefuseInput(*m_tables, QStringLiteral("choice or input table name"));
    return true;
}
