/*
 * Fills the page's schema, table, load type and update key controls from the target side's
 * dictionary and reads the choices back. A user's change runs a handler that first rebuilds the
 * controls depending on it and then reports through DoChange. Code that changes the controls
 * itself suspends their events meanwhile, so passing states are not reported. Lists are read
 * through TBackgroundReads into local variables and put into the controls afterwards. A new schema
 * rebuilds the table list and a new table the key list, so the three must be set in that order.
 */
#include "app/dest/UDestTableView.h"

#include "app/dest/UDestTableCreator.h"
#include "app/dest/UTableDestOptions.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/sides/UPageControls.h"
#include "app/sides/UTargetSide.h"
#include "app/sides/UTargetSqlWindow.h"
#include "core/dialogs/UDialogs.h"
#include "core/ui/UBackgroundReads.h"
#include "core/ui/UUIUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace {

TDBDictionary& TargetDictionary()
{
    return *TargetDBSide().GetDictionary();
}

} // namespace

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage& package)
    : m_label(package.lblDestSchema), m_schemas(package.cbbDestSchema), m_grid(package.grdTableList),
      m_dictionary(TargetDictionary())
{
    SetControlEvent(m_schemas, QStringLiteral("OnChange"), [this](QObject* sender) { SchemaChange(sender); });
    RegisterControlEvent(m_schemas, QStringLiteral("OnChange"));
    if (!m_dictionary.HasSchemas()) {
        m_schemas->hide();
        m_label->hide();
    }
    // Filling the combo changes its current entry, which would otherwise run SchemaChange during
    // construction. SetSchema below fills the grid itself.
    TSuspendedControlEvents quiet(*this);
    m_schemas->clear();
    m_schemas->addItems(m_dictionary.GetSchemas().Items());
    SetSchema(m_dictionary.GetDefaultSchema());
}

QString TDestSchemaView::GetSchema() const
{
    return m_schemas->currentText();
}

void TDestSchemaView::SetSchema(const QString& name)
{
    // With the schemas dbo and hr, the name "sales" falls back to dbo. An empty name that is not
    // found skips the fallback and keeps what ChooseComboEntry left.
    if (!ChooseComboEntry(*m_schemas, name) && !name.isEmpty() && m_schemas->count() > 0)
        m_schemas->setCurrentIndex(0);
    RefreshTableGrid();
}

void TDestSchemaView::SchemaChange(QObject* sender)
{
    {
        // The inner block takes the busy cursor away before DoChange hands control to the
        // listeners.
        TBusyCursor wait;
        RefreshTableGrid();
    }
    DoChange(sender);
}

void TDestSchemaView::RefreshTableGrid()
{
    if (!m_grid)
        return;
    // Taken from the combo beforehand, so the background read touches only the dictionary and
    // local variables, never a control.
    const QString schema = GetSchema();
    QStringList tables;
    TBackgroundReads::Run([&] { tables = m_dictionary.GetTables(schema).Items(); });
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(tables.size()));
    // A grid set up without columns gets one, since the items below need a column 0 to sit in.
    if (m_grid->columnCount() < 1)
        m_grid->setColumnCount(1);
    for (int row = 0; row < tables.size(); ++row)
        m_grid->setItem(row, 0, new QTableWidgetItem(tables[row]));
}

TDestTableView::TDestTableView(TDestTableUIPackage& package)
    : m_tables(package.cbbDestTable), m_newTable(package.btnNewTable), m_refresh(package.btnRefreshTables),
      m_loadTypes(package.cbbLoadType), m_updateKeyLabel(package.lblUpdateKey), m_updateKeys(package.cbbUpdateKey),
      m_dictionary(TargetDictionary())
{
    SetControlEvent(m_newTable, QStringLiteral("OnClick"), [this](QObject*) { NewTableClick(); });
    RegisterControlEvent(m_newTable, QStringLiteral("OnClick"));
    SetControlEvent(m_refresh, QStringLiteral("OnClick"), [this](QObject*) { RefreshClick(); });
    RegisterControlEvent(m_refresh, QStringLiteral("OnClick"));
    SetControlEvent(m_tables, QStringLiteral("OnChange"), [this](QObject* sender) { TableChange(sender); });
    RegisterControlEvent(m_tables, QStringLiteral("OnChange"));
    SetControlEvent(m_loadTypes, QStringLiteral("OnChange"), [this](QObject* sender) { LoadTypeChange(sender); });
    RegisterControlEvent(m_loadTypes, QStringLiteral("OnChange"));
    // The user may type a key of his own; a typed name takes the column of
    // exactly that name first (ID and id are two columns).
    m_updateKeys->setEditable(true);
    SetControlEvent(m_updateKeys, QStringLiteral("OnChange"), [this](QObject* sender) { DoChange(sender); });
    RegisterControlEvent(m_updateKeys, QStringLiteral("OnChange"));
    // A key taken by the chooser calls the OnChange handler by hand. The handler is looked up at
    // that moment, and nothing is called when none is set.
    m_typedKeyChooser = ChooseTypedEntryExactFirst(*m_updateKeys, [this] {
        if (const TNotifyEvent change = GetControlEvent(m_updateKeys, QStringLiteral("OnChange")))
            change(m_updateKeys);
    });
    // This button and the next are optional in the package, so a handler is attached only where
    // the button exists.
    if (package.btnShowTableData)
        SetControlEvent(package.btnShowTableData, QStringLiteral("OnClick"), [this](QObject*) { ShowTableData(); });
    if (package.btnShowTableCount)
        SetControlEvent(package.btnShowTableCount, QStringLiteral("OnClick"), [this](QObject*) { ShowTableCount(); });
    m_creator = std::make_unique<TDestTableCreator>();
    TSuspendedControlEvents quiet(*this);
    if (m_loadTypes->count() == 0)
        m_loadTypes->addItems(TDestTableOptions::LoadTypes());
    // Assigned directly because SetSchema returns early for a name equal to m_schema: with an
    // empty default schema it would never fill the table list.
    m_schema = m_dictionary.GetDefaultSchema();
    RefreshTables();
    UpdateKeyVisibility();
}

TDestTableView::~TDestTableView() = default;

void TDestTableView::SetSourceOptions(TSourceOptions* sourceOptions)
{
    m_creator->SetSourceOptions(sourceOptions);
}

void TDestTableView::SetSchema(const QString& name)
{
    if (name == m_schema)
        return;
    // Must be read before RefreshTables, which leaves no table chosen. SetTable then looks the
    // name up in the new list and rebuilds the update keys, whether it is found or not.
    const QString chosen = GetTable();
    m_schema = name;
    RefreshTables();
    SetTable(chosen);
}

QString TDestTableView::GetTable() const
{
    // Without a chosen entry the result is empty, whatever text the combo may show.
    return m_tables->currentIndex() >= 0 ? m_tables->currentText() : QString();
}

void TDestTableView::SetTable(const QString& name)
{
    ChooseComboEntry(*m_tables, name);
    RefreshUpdateKeys();
}

QString TDestTableView::GetLoadType() const
{
    return m_loadTypes->currentIndex() >= 0 ? m_loadTypes->currentText() : QString();
}

void TDestTableView::SetLoadType(const QString& loadType)
{
    // The search ignores case, so "upsert" finds "Upsert". An unlisted load type gives -1, which
    // leaves none chosen, and Validate then refuses the input.
    m_loadTypes->setCurrentIndex(m_loadTypes->findText(loadType, Qt::MatchFixedString));
    UpdateKeyVisibility();
}

QString TDestTableView::GetUpdateKey() const
{
    return m_updateKeys->currentText();
}

void TDestTableView::SetUpdateKey(const QString& name)
{
    bool alike = false;
    const int index = FindComboEntry(*m_updateKeys, name, &alike);
    m_updateKeys->setCurrentIndex(index);
    // A key that two columns equal without regard to case (id for ID and
    // Id) is neither: it stays as stored, so that the page's check and the
    // run name it rather than a missing key.
    if (index < 0)
        m_updateKeys->setEditText(alike ? name : QString());
}

void TDestTableView::SuggestTable(const QString& name)
{
    SetTable(name);
    // Reported without a sender, since no control of this view started the change.
    if (!GetTable().isEmpty())
        DoChange(nullptr);
}

bool TDestTableView::Validate()
{
    // The checks stop at the first missing entry. The key comes last because the load type decides
    // whether one is needed.
    if (GetTable().trimmed().isEmpty())
        return RefuseInput(*m_tables, QStringLiteral("select table name"));
    if (GetLoadType().trimmed().isEmpty())
        return RefuseInput(*m_loadTypes, QStringLiteral("select load type"));
    if (TDestTableOptions::NeedsUpdateKey(GetLoadType()) && GetUpdateKey().trimmed().isEmpty())
        return RefuseInput(*m_updateKeys, QStringLiteral("select update key"));
    return true;
}

void TDestTableView::RefreshTables()
{
    QStringList tables;
    TBackgroundReads::Run([&] { tables = m_dictionary.GetTables(m_schema).Items(); });
    m_tables->clear();
    m_tables->addItems(tables);
    // Qt makes the first entry current when an empty combo is filled. Undoing that keeps a table
    // nobody picked from counting as chosen.
    m_tables->setCurrentIndex(-1);
}

void TDestTableView::RefreshClick()
{
    const QString chosen = GetTable();
    TSuspendedControlEvents quiet(*this);
    RefreshTables();
    SetTable(chosen);
}

void TDestTableView::NewTableClick()
{
    m_creator->SchemaName = m_schema;
    if (!m_creator->CreateTable())
        return;
    {
        // The new table can be chosen only once the list has been read again. The suspension ends
        // with this block, so the DoChange below reports the finished state.
        TSuspendedControlEvents quiet(*this);
        RefreshTables();
        SetTable(m_creator->GetTableName());
    }
    DoChange(m_newTable);
}

void TDestTableView::TableChange(QObject* sender)
{
    {
        // Rebuilding the keys changes their combo too. Suspended, that does not add reports of its
        // own to the one below.
        TSuspendedControlEvents quiet(*this);
        RefreshUpdateKeys();
    }
    DoChange(sender);
}

// Lists the unique columns first and then the rest in the dictionary's order: keys [ID] and
// columns [Name, ID, id] give ID, Name, id. No entry is chosen at the end, so a key to be kept
// must be set again afterwards.
void TDestTableView::RefreshUpdateKeys()
{
    m_updateKeys->clear();
    m_updateKeys->setEditText(QString());
    const QString table = GetTable();
    if (table.isEmpty())
        return;
    QStringList keys;
    TStringList columns;
    TBackgroundReads::Run([&] {
        keys = m_dictionary.GetUniqueColumns(m_schema, table).Items();
        columns = m_dictionary.GetFieldNames(m_schema, table);
    });
    // Exactly: ID and id are two columns, each a key of its own.
    for (const QString& name : columns.Items()) {
        if (!keys.contains(name))
            keys << name;
    }
    m_updateKeys->addItems(keys);
    m_updateKeys->setCurrentIndex(-1);
}

void TDestTableView::LoadTypeChange(QObject* sender)
{
    UpdateKeyVisibility();
    DoChange(sender);
}

void TDestTableView::UpdateKeyVisibility()
{
    // Only the visibility changes: a hidden key keeps its text, and GetUpdateKey still returns it.
    const bool visible = TDestTableOptions::NeedsUpdateKey(GetLoadType());
    m_updateKeyLabel->setVisible(visible);
    m_updateKeys->setVisible(visible);
}

void TDestTableView::ShowTableData()
{
    if (!GetTable().isEmpty())
        OpenTargetSqlWindow(m_dictionary.GetSelectAllSql(m_schema, GetTable()), TTargetSqlWindowMode::MainWindow);
}

void TDestTableView::ShowTableCount()
{
    if (!GetTable().isEmpty())
        OpenTargetSqlWindow(m_dictionary.GetSelectCountSql(m_schema, GetTable()), TTargetSqlWindowMode::MainWindow);
}
