/*
 * Fills and serves the tree of one database side. SetDBObject binds the factory, its dictionary
 * and the executor's connection, then fills the schema combo, the popup menu and the tree; Refresh
 * later reloads just the names below "Tables" and "Views". The combo is the source of the current
 * schema and the tree's selection that of the current table, and both are passed on to the
 * dictionary when they change. The menu handlers work from that selection, and viewing data is
 * handed to the owner through OnViewData.
 */
#include "app/objecttree/UDBObjectView.h"

#include "app/objecttree/UDBObjectImages.h"
#include "core/dialogs/UDialogs.h"
#include "core/text/UStringList.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/sql/UUniSqlExecutor.h"
#include "database/tables/UNewTableCreator.h"
#include "database/ui/UCreateTableDlg.h"
#include "platform/Exception.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {
const QString TablesNode = QStringLiteral("Tables");
const QString ViewsNode = QStringLiteral("Views");
} // namespace

TDBObjectView::TDBObjectView()
    : Images(DBObjectImages()), m_executor(std::make_unique<TUniSqlExecutor>()),
      m_structDialog(std::make_unique<TCreateTableDlg>())
{
    m_structDialog->SetViewOnly(true);
}

TDBObjectView::~TDBObjectView() = default;

// ---- Binding and filling -------------------------------------------------------------

void TDBObjectView::SetDBObject(TDBObjectFactory* factory)
{
    // The order matters: filling the schemas and the tree needs the dictionary, and Refresh needs
    // the root node that BuildTree makes. The owner must have set the tree, label, combo and popup
    // menu before.
    m_factory = factory;
    m_dictionary = factory->GetDictionary();
    m_executor->SetConnection(&factory->GetConnection());
    HookControls();
    FillSchemas();
    CreateMenuItems();
    BuildTree();
    Refresh();
    // Turns on all five items although no table is selected yet; Drop Table and View Table Struct
    // then answer with the "Please select a table." message until the first change of selection
    // adjusts them.
    EnableMenuItems(true);
}

void TDBObjectView::HookControls()
{
    // SetDBObject runs again at each logon with the same controls; connecting twice would run
    // every handler twice per event.
    if (m_hooked)
        return;
    m_hooked = true;
    // The user's choice only: filling the combo is no change of schema.
    connect(SchemaCombo, &QComboBox::activated, this, &TDBObjectView::SchemaComboChange);
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TDBObjectView::TreeViewChange);
    // A double click anywhere in the tree, also off the nodes.
    TreeView->viewport()->installEventFilter(this);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (PopupMenu)
            PopupMenu->popup(TreeView->viewport()->mapToGlobal(pos));
    });
}

void TDBObjectView::FillSchemas()
{
    SchemaCombo->clear();
    const bool hasSchemas = Dictionary().HasSchemas();
    SchemaLabel->setVisible(hasSchemas);
    SchemaCombo->setVisible(hasSchemas);
    // The combo stays empty here, so GetSchema returns an empty text for a side without schemas.
    if (!hasSchemas)
        return;
    const QStringList schemas = Dictionary().GetSchemas().Items();
    SchemaCombo->addItems(schemas);
    // A default schema that is not in the list gives index -1: nothing is chosen and the current
    // text is empty.
    SchemaCombo->setCurrentIndex(schemas.indexOf(Dictionary().GetDefaultSchema()));
    SchemaCombo->setEnabled(true);
    Dictionary().SelectedSchema = SchemaCombo->currentText();
}

void TDBObjectView::CreateMenuItems()
{
    // The items outlive a logoff, which only disables them, so a second logon must not insert them
    // again.
    if (mniRefresh)
        return;
    // The menu's first own action, or null for an empty menu, in which case insertAction appends.
    // Inserting each item before this same action keeps them in the order of the calls below.
    QAction* before = PopupMenu->actions().value(0);
    const auto insert = [&](const char* name, const QString& caption, const QString& hint, auto click) {
        auto* item = new QAction(caption, PopupMenu);
        item->setObjectName(QString::fromLatin1(name));
        item->setStatusTip(hint);
        item->setToolTip(hint);
        connect(item, &QAction::triggered, this, click);
        PopupMenu->insertAction(before, item);
        return item;
    };
    mniRefresh =
        insert("mniRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"), &TDBObjectView::Refresh);
    mniCreateTable = insert("mniCreateTable", QStringLiteral("Create Table"), QStringLiteral("Create New Table"),
                            &TDBObjectView::CreateTableClick);
    mniDropTable = insert("mniDropTable", QStringLiteral("Drop Table"), QStringLiteral("Drop Table"),
                          &TDBObjectView::DropTableClick);
    mniViewTableStruct = insert("mniViewTableStruct", QStringLiteral("View Table Struct"),
                                QStringLiteral("View Table Struct"), &TDBObjectView::ViewTableStructClick);
    mniViewTableData = insert("mniViewTableData", QStringLiteral("View Table Data"), QStringLiteral("View Table Data"),
                              &TDBObjectView::ViewTableDataClick);
}

void TDBObjectView::BuildTree()
{
    TreeView->clear();
    QTreeWidgetItem* root = AddNode(nullptr, Dictionary().GetDatabase(), imgDatabase);
    // The indicator policy shows the expand mark even while a branch has no children.
    for (const auto& [text, image] : {std::pair{TablesNode, imgTables}, std::pair{ViewsNode, imgViews}})
        AddNode(root, text, image)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TDBObjectView::Clear()
{
    if (SchemaCombo)
        SchemaCombo->clear();
    if (TreeView)
        TreeView->clear();
    // The menu items remain in the popup and are enabled again by the next SetDBObject.
    EnableMenuItems(false);
}

void TDBObjectView::EnableMenuItems(bool enabled)
{
    for (QAction* item : {mniRefresh, mniCreateTable, mniDropTable, mniViewTableStruct, mniViewTableData})
        if (item)
            item->setEnabled(enabled);
}

void TDBObjectView::Refresh()
{
    // Without a root there is nothing to fill: before the first binding and after Clear.
    if (!Root())
        return;
    TreeView->setCursor(Qt::WaitCursor);
    // Restores the cursor also when the dictionary raises an error while reading the names.
    const auto restore = qScopeGuard([this] {
        if (TreeView)
            TreeView->unsetCursor();
    });
    const QString schema = GetSchema();
    ReloadBranch(TablesNode, Dictionary().GetTables(schema).Items(), imgTable);
    ReloadBranch(ViewsNode, Dictionary().GetViews(schema).Items(), imgView);
    TreeView->scrollToTop();
}

// Replaces the children of the branch whose text equals the given name. Only the names change; the
// branch node itself stays, while a selection on one of its old children is lost with them.
void TDBObjectView::ReloadBranch(const QString& branch, const QStringList& names, int image)
{
    QTreeWidgetItem* root = Root();
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        if (node->text(0) != branch)
            continue;
        // takeChildren detaches the nodes and hands over their ownership, so they must be deleted
        // here.
        qDeleteAll(node->takeChildren());
        for (const QString& name : names)
            AddNode(node, name, image);
        // Opens the root and both branches, so a branch the user had collapsed opens again at each
        // refresh.
        root->setExpanded(true);
        for (int j = 0; j < root->childCount(); ++j)
            root->child(j)->setExpanded(true);
        return;
    }
}

QTreeWidgetItem* TDBObjectView::AddNode(QTreeWidgetItem* parent, const QString& text, int image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
    node->setText(0, text);
    // value() gives an empty icon for an index outside the list, so a shorter replacement of
    // Images does no harm.
    node->setIcon(0, Images.value(image));
    return node;
}

// ---- Reading the tree --------------------------------------------------------------------

QString TDBObjectView::GetSchema() const
{
    return SchemaCombo ? SchemaCombo->currentText() : QString();
}

QTreeWidgetItem* TDBObjectView::Root() const
{
    return TreeView ? TreeView->topLevelItem(0) : nullptr;
}

QTreeWidgetItem* TDBObjectView::SelectedObjectNode() const
{
    if (!TreeView)
        return nullptr;
    QTreeWidgetItem* node = TreeView->selectedItems().value(0);
    // Exactly two ancestors are required. For a table "T1" these are "Tables" and the root, so it
    // passes; "Tables" itself has only the root above it and fails.
    const bool secondLevel = node && node->parent() && node->parent()->parent() && !node->parent()->parent()->parent();
    return secondLevel ? node : nullptr;
}

QString TDBObjectView::GetSelectedTable() const
{
    QTreeWidgetItem* node = SelectedObjectNode();
    // Tables and views sit at the same depth, so the parent's text tells them apart; a selected
    // view gives an empty text.
    return node && node->parent()->text(0) == TablesNode ? node->text(0) : QString();
}

QString TDBObjectView::GetSelectedObject() const
{
    QTreeWidgetItem* node = SelectedObjectNode();
    return node ? node->text(0) : QString();
}

TDBDictionary& TDBObjectView::Dictionary() const
{
    // Turns a use before SetDBObject into an exception instead of a null dereference.
    if (!m_dictionary)
        throw Exception(QStringLiteral("TDBObjectView: no database side is set"));
    return *m_dictionary;
}

QString TDBObjectView::TableOrComplain() const
{
    const QString table = GetSelectedTable();
    if (table.isEmpty())
        ShowMessage(QStringLiteral("Please select a table."));
    return table;
}

// ---- Events ------------------------------------------------------------------------------

void TDBObjectView::SchemaComboChange()
{
    // From the first choice on, the root shows the schema in place of the database name that
    // BuildTree gave it.
    if (QTreeWidgetItem* root = Root())
        root->setText(0, SchemaCombo->currentText());
    // Refresh takes the schema from the combo, not from the dictionary, so it already loads the
    // new one; SelectedSchema follows once the reload has succeeded.
    Refresh();
    Dictionary().SelectedSchema = SchemaCombo->currentText();
}

void TDBObjectView::TreeViewChange()
{
    const QString table = GetSelectedTable();
    // Only these two act on the selected table within this class; the other three items keep their
    // state.
    for (QAction* item : {mniDropTable, mniViewTableStruct})
        if (item)
            item->setEnabled(!table.isEmpty());
    // Also written when no table is selected, which empties SelectedTable. The check is needed
    // because this can run without a bound side, where Dictionary() would raise.
    if (m_dictionary)
        m_dictionary->SelectedTable = table;
}

void TDBObjectView::TreeViewDblClick()
{
    if (OnViewData)
        OnViewData(TreeView);
}

bool TDBObjectView::eventFilter(QObject* watched, QEvent* event)
{
    if (TreeView && watched == TreeView->viewport() && event->type() == QEvent::MouseButtonDblClick)
        TreeViewDblClick();
    // The double click is only observed, not consumed, so the tree still handles it itself, for
    // example by expanding a node.
    return QObject::eventFilter(watched, event);
}

// ---- The popup's items ------------------------------------------------------------------

void TDBObjectView::CreateTableClick()
{
    TNewTableCreator creator;
    creator.Factory = m_factory;
    creator.Execute();
    // Reloads after the creator returns, whatever its outcome, as no result is examined here.
    Refresh();
}

void TDBObjectView::DropTableClick()
{
    const QString table = TableOrComplain();
    if (table.isEmpty())
        return;
    // The question names the table as the statement does, quoted with its
    // schema, so " T1" and "T1" (or two schemas' T1) are told apart.
    const QString qualified = Dictionary().GetQualifiedName(GetSchema(), table);
    if (Dialogs().MessageBox(QStringLiteral("Drop table ") + qualified + u'?', QStringLiteral("Confirm"),
                             TMsgButtons::OkCancel, TMsgDlgType::mtConfirmation) != mrOk)
        return;
    // One statement as it stands: the name is quoted, and nothing splits it at a ";" it may hold.
    m_executor->ExecuteStatement(QStringLiteral("drop table ") + qualified);
    Refresh();
}

void TDBObjectView::ViewTableStructClick()
{
    const QString table = TableOrComplain();
    if (table.isEmpty())
        return;
    // Reads the table's description afresh at every view; it is freed when this method returns,
    // after the modal dialog has closed.
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(GetSchema(), table);
    std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(m_factory->GetDBType());
    m_structDialog->SetTableCreator(creator.get());
    // Assigning frees the previous creator, so it comes after the dialog has been given the new
    // one.
    m_structCreator = std::move(creator);
    m_structDialog->InitSchemas(Dictionary());
    m_structDialog->LoadTableInfo(*info);
    Dialogs().ShowModal(*m_structDialog);
}

void TDBObjectView::ViewTableDataClick()
{
    // Passes the menu item as sender, where a double click passes the tree, so the owner can tell
    // the two apart.
    if (OnViewData)
        OnViewData(mniViewTableData);
}
